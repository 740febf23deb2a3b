#!/usr/bin/env python3
"""Turns the JSON output of stack_bench into docs/performance.md: figures, ratios against the
performance targets, the machine, and the command to rerun.
Usage: bench_report.py <json>... <out.md> [--before <earlier json>...] [--before-label <text>]
       [--pinned N <json of a run on N processors>...]... [--before-pinned N <earlier such json>...]..."""
import argparse
import json
import os
import platform
import subprocess
import sys

FLAT_LIMIT = 1.5  # "flat with scene size": large at most 1.5x small, for 100x the triangles
PROCESSOR_WORDS = {1: "one processor", 2: "two processors"}


def on_processors(count):
    return PROCESSOR_WORDS.get(count, f"{count} processors")


def load(path):
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        name = b["run_name"].split("/iterations:")[0] if "run_name" in b else b["name"].split("/iterations:")[0]
        runs[name] = b
    return data, runs


def ms(b):
    unit = b.get("time_unit", "ns")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[unit]
    return b["real_time"] * scale


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def fmt(v, digits=3):
    if v is None:
        return "n/a"
    if abs(v) >= 1000:
        return f"{v:,.0f}"
    return f"{v:.{digits}g}"


def median(values):
    ordered = sorted(values)
    mid = len(ordered) // 2
    return ordered[mid] if len(ordered) % 2 else (ordered[mid - 1] + ordered[mid]) / 2


def target_figures(runs, pinned):
    """The targets' figures of one run, as (label, value, limit, limit text, how to show a value);
    pinned maps a processor count to that run's frame drawn on so many processors."""

    def get(size, what):
        return runs.get(f"{size}/{what}")

    def counter(size, what, key):
        b = get(size, what)
        return None if b is None or key not in b else b[key]

    figures = []
    ray = get("Large", "RayBruteForce")
    ray_us = ms(ray) * 1e3 if ray else None
    med_l = counter("Large", "PickVisual", "pick_median_us")
    p99_l = counter("Large", "PickVisual", "pick_p99_us")
    med_s = counter("Small", "PickVisual", "pick_median_us")
    p99_s = counter("Small", "PickVisual", "pick_p99_us")
    reciprocal = lambda v: f"1/{1 / v:.0f}"
    if ray_us and med_l:
        figures.append(("Area pick median / brute-force ray", med_l / ray_us, 1 / 500, "1/500", reciprocal))
    if ray_us and p99_l:
        figures.append(("Area pick p99 / brute-force ray", p99_l / ray_us, 1 / 150, "1/150", reciprocal))
    if med_l and med_s:
        figures.append(("Pick median large / small", med_l / med_s, 3, "3", fmt))
    if p99_l and p99_s:
        figures.append(("Pick p99 large / small", p99_l / p99_s, 3, "3", fmt))
    build, fresh, warm = get("Large", "Build"), get("Large", "CopyMeshFresh"), get("Large", "CopyMeshWarm")
    if build and fresh:
        figures.append(("Scene build / fresh copy of the mesh bytes", ms(build) / ms(fresh), 3, "3", fmt))
    mem = counter("Large", "Build", "heap_added_per_mesh_byte")
    if mem is not None:
        figures.append(("Heap added by the build / mesh bytes", mem, 1.5, "1.5", fmt))
    box_l = counter("Large", "GetBoxLeaves", "box_median_us")
    box_s = counter("Small", "GetBoxLeaves", "box_median_us")
    if box_l is not None:
        figures.append(("GetBox of one leaf (median, us)", box_l, 2, "2 us", lambda v: f"{v:.2f} us"))
    if box_l and box_s:
        figures.append(("GetBox large / small", box_l / box_s, FLAT_LIMIT, fmt(FLAT_LIMIT), fmt))
    for what, key, label in [("HighlightUnHighlight", "highlight_median_us", "Highlight of one item"),
                             ("HighlightUnHighlight", "unhighlight_median_us", "UnHighlight of one item"),
                             ("Select", "select_first100_median_us", "Select of one item (first 100)"),
                             ("HideShow", "hide_median_us", "Hide of one segment"),
                             ("HideShow", "show_median_us", "Show of one segment"),
                             # The same operations over all 1,000 query leaves: distinct, and so
                             # cache-cold, on the large scene, revisited on the small one.
                             ("HighlightUnHighlight", "highlight_all_queries_median_us",
                              "Highlight, all query leaves"),
                             ("HighlightUnHighlight", "unhighlight_all_queries_median_us",
                              "UnHighlight, all query leaves"),
                             ("HideShow", "hide_all_queries_median_us", "Hide, all query leaves"),
                             ("HideShow", "show_all_queries_median_us", "Show, all query leaves")]:
        l, s = counter("Large", what, key), counter("Small", what, key)
        if l and s:
            figures.append((f"{label}, large / small", l / s, FLAT_LIMIT, fmt(FLAT_LIMIT), fmt))
    render = get("Large", "RenderFrame")
    if render and warm:
        figures.append(("Frame 1024x768 / warm copy of the mesh bytes", ms(render) / ms(warm), 20, "20", fmt))
    # The renderer draws row bands on the processors it may use; the same frame on fewer of them.
    for count, pinned_run in sorted(pinned.items()):
        frame, copy = pinned_run.get("Large/RenderFrame"), pinned_run.get("Large/CopyMeshWarm")
        if frame and copy:
            figures.append((f"Frame 1024x768 on {on_processors(count)} / warm copy", ms(frame) / ms(copy), 20,
                            "20", fmt))
    return figures


def pinned_runs(groups):
    """--pinned N json... groups as {N: [the runs' benchmarks, in run order]}."""
    result = {}
    for count, *paths in groups or []:
        result[int(count)] = [load(path)[1] for path in paths if os.path.exists(path)]
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("json", nargs="+", help="the JSON outputs of one or more whole runs")
    parser.add_argument("out")
    parser.add_argument("--before", nargs="+", help="earlier runs' JSON, for a before/after table")
    parser.add_argument("--before-label", help="what the earlier runs were, for the table's heading")
    parser.add_argument("--pinned", nargs="+", action="append", metavar="N JSON",
                        help="a processor count, then the JSON of the frame and warm copy run on so many "
                             "processors, one per run; may be given for several counts")
    parser.add_argument("--before-pinned", nargs="+", action="append", metavar="N JSON",
                        help="the earlier build's runs on so many processors, for the before/after table")
    args = parser.parse_args()
    loaded = [load(path) for path in args.json]
    data, runs = loaded[0]
    pinned = pinned_runs(args.pinned)
    out = args.out

    def get(size, what):
        return runs.get(f"{size}/{what}")

    lines = []
    add = lines.append
    add("# Performance")
    add("")
    add("Whole-stack figures on the benchmark workload (`shared/design/benchmark-workload.md`): host")
    add("interfaces -> adapter -> graphics database, built through the adapter's node operations and the")
    add("geometry-item factory. Written by `scripts/bench.sh` from `stack_bench` (bench/stack_bench.cpp);")
    add("every ratio is taken between figures of the same run.")
    add("")
    add("## Machine")
    add("")
    add(f"- CPU: {cpu_model()}")
    add(f"- Cores (nproc): {os.cpu_count()}")
    add(f"- Threads drawing a frame: {min(len(os.sched_getaffinity(0)), 8)} (the processors it may use, at most 8)")
    add(f"- Kernel: {platform.system()} {platform.release()}")
    ctx = data.get("context", {})
    add(f"- Runs: {len(loaded)} whole runs of the suite, the first at {ctx.get('date', '?')}; build type of the")
    add(f"  libraries: {ctx.get('library_build_type', '?')} (Google Benchmark's own), project built Release")
    add("- On a shared virtual machine whole runs differ by up to 1.5x from process to process (where the")
    add("  memory lands), and not alike for both scene sizes: a ratio of the two sizes moves between runs")
    add("  far more than either size's own figures suggest. So every run's ratios are taken within that run,")
    add("  each target is judged by the median of its ratios over the runs, and the range is shown beside it.")
    add("")
    add("## Targets (1,000,000 triangles)")
    add("")
    add(f"| Target | Median of {len(loaded)} runs | Range | Limit | Met |")
    add("|---|---:|---:|---:|:---:|")
    per_run = [target_figures(r, {n: rs[i] for n, rs in pinned.items() if i < len(rs)})
               for i, (_, r) in enumerate(loaded)]
    for label, _, limit, limit_text, show in per_run[0]:
        values = [v for figures in per_run for (l, v, *_rest) in figures if l == label]
        mid = median(values)
        spread = f"{show(min(values))} - {show(max(values))}" if len(values) > 1 else ""
        met = "yes" if mid <= limit else "**no**"
        add(f"| {label} | {show(mid)} | {spread} | {limit_text} | {met} |")
    if get("Large", "RenderFrame") is None:
        add("| Frame 1024x768 / warm copy of the mesh bytes | no renderer in this build | | 20 | n/a |")
    add("")
    add(f"\"Flat\" is read as: the large scene's median at most {FLAT_LIMIT}x the small scene's. The plain")
    add("highlight and hide rows compare the same work at both sizes (100 leaves, each visited ten times);")
    add("the \"all query leaves\" rows include the cost of 1,000 distinct, cache-cold leaves on the large scene.")
    add("")
    add("## All figures")
    add("")
    add("The first run's figures. Time is per iteration of the benchmark (batches of 1,000 operations where")
    add("the name says so); per-operation figures are the counters (us = microseconds).")
    add("")
    add("| Benchmark | Small | Large |")
    add("|---|---|---|")
    names = []
    for b in data["benchmarks"]:
        short = b["name"].split("/iterations:")[0].split("/", 1)[1]
        if short not in names:
            names.append(short)
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
            "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
            "aggregate_name", "aggregate_unit", "error_occurred", "error_message"}

    def describe(b):
        if b is None:
            return "not run"
        if b.get("error_occurred"):
            return f"**FAILED**: {b.get('error_message', '')}"
        parts = [f"{ms(b):.3f} ms"]
        for k, v in b.items():
            if k in skip or not isinstance(v, (int, float)):
                continue
            parts.append(f"{k}={fmt(v, 4)}")
        return ", ".join(parts)

    for short in names:
        add(f"| {short} | {describe(get('Small', short))} | {describe(get('Large', short))} |")
    add("")
    befores = [load(path)[1] for path in (args.before or []) if os.path.exists(path)]
    if befores:
        afters = [r for _, r in loaded]
        add("## Before and after")
        add("")
        add(f"Figures of an earlier build ({args.before_label or ', '.join(args.before)}) beside these runs';")
        add(f"each is the median over the runs ({len(befores)} before, {len(afters)} after). Times of one operation")
        add("differ between processes by more than most single changes gain; the commit messages carry the")
        add("instruction counts (callgrind), which repeat exactly.")
        add("")
        add("| Figure | Before | After |")
        add("|---|---:|---:|")

        def figure(r, key, field):
            b = r.get(key)
            return None if b is None else (ms(b) if field is None else b.get(field))

        def median_of(rs, value):
            values = [v for v in (value(r) for r in rs) if v is not None]
            return median(values) if values else None

        picks = [("Large/Build", None, "Large build, ms"), ("Large/CopyMeshFresh", None, "Large fresh copy, ms"),
                 ("Large/Build", "heap_added_per_mesh_byte", "Large heap added / mesh bytes"),
                 ("Large/PickVisual", "pick_median_us", "Large pick median, us"),
                 ("Large/PickVisual", "pick_p99_us", "Large pick p99, us"),
                 ("Small/PickVisual", "pick_median_us", "Small pick median, us"),
                 ("Large/GetBoxLeaves", "box_median_us", "Large GetBox median, us"),
                 ("Large/HideShow", "hide_median_us", "Large hide median, us"),
                 ("Large/HighlightUnHighlight", "highlight_median_us", "Large highlight median, us"),
                 ("Large/RenderFrame", None, "Large frame, ms")]
        for key, field, label in picks:
            value = lambda r: figure(r, key, field)
            add(f"| {label} | {fmt(median_of(befores, value), 4)} | {fmt(median_of(afters, value), 4)} |")

        # Ratios within each run: what the targets judge, and what a busy machine spoils least.
        def ratio(r, key, field, base_key, reciprocal):
            b, base = r.get(key), r.get(base_key)
            if b is None or base is None:
                return None
            value = ms(b) if field is None else b.get(field, 0.0) * 1e-3
            if not value or not ms(base):
                return None
            return ms(base) / value if reciprocal else value / ms(base)

        ratios = [("Large/Build", None, "Large/CopyMeshFresh", False, "Large build / fresh copy"),
                  ("Large/PickVisual", "pick_median_us", "Large/RayBruteForce", True,
                   "Large brute-force ray / pick median (1/x)"),
                  ("Large/PickVisual", "pick_p99_us", "Large/RayBruteForce", True,
                   "Large brute-force ray / pick p99 (1/x)")]
        for key, field, base_key, reciprocal, label in ratios:
            value = lambda r: ratio(r, key, field, base_key, reciprocal)
            add(f"| {label} | {fmt(median_of(befores, value), 4)} | {fmt(median_of(afters, value), 4)} |")
        before_pinned = pinned_runs(args.before_pinned)
        for count in sorted(set(before_pinned) & set(pinned)):
            earlier, later = before_pinned[count], pinned[count]
            if not earlier or not later:
                continue
            where = on_processors(count)
            frame = lambda r: figure(r, "Large/RenderFrame", None)
            add(f"| Large frame on {where}, ms | {fmt(median_of(earlier, frame), 4)} | "
                f"{fmt(median_of(later, frame), 4)} |")
            value = lambda r: ratio(r, "Large/RenderFrame", None, "Large/CopyMeshWarm", False)
            add(f"| Large frame on {where} / warm copy | {fmt(median_of(earlier, value), 4)} | "
                f"{fmt(median_of(later, value), 4)} |")
        add("")
    add("## Rerun")
    add("")
    add("```")
    add("bash scripts/bench.sh            # Release build in build-bench/, three runs of both sizes, rewrites this file")
    add("KAVLO_BENCH_BEFORE_BIN=<earlier build-bench/bin/stack_bench> bash scripts/bench.sh   # with a before/after table")
    add("build-bench/bin/stack_bench --benchmark_filter=^Small/   # the small scene only (what CI runs)")
    add("```")
    add("")
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
