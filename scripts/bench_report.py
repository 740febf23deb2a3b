#!/usr/bin/env python3
"""Turns the JSON output of stack_bench into docs/performance.md: figures, ratios against the targets
of the performance issue, the machine, and the command to rerun.
Usage: bench_report.py <json> <out.md> [--before <earlier json>] [--one-core <json of a run on one core>]"""
import argparse
import json
import os
import platform
import subprocess
import sys

FLAT_LIMIT = 1.5  # "flat with scene size": large at most 1.5x small, for 100x the triangles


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("json")
    parser.add_argument("out")
    parser.add_argument("--before", help="an earlier run's JSON, for a before/after table")
    parser.add_argument("--before-label", help="what the earlier run was, for the table's heading")
    parser.add_argument("--one-core", help="JSON of the frame and warm copy run on one processor")
    args = parser.parse_args()
    data, runs = load(args.json)
    out = args.out

    def get(size, what):
        return runs.get(f"{size}/{what}")

    def counter(size, what, key):
        b = get(size, what)
        return None if b is None or key not in b else b[key]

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
    add(f"- Run: {ctx.get('date', '?')}, build type of the libraries: {ctx.get('library_build_type', '?')} (Google Benchmark's own), project built Release")
    add("- On a shared virtual machine whole runs differ by up to 1.5x from process to process (where the")
    add("  memory lands); the ratios below are taken within this one run, which keeps most of that out.")
    add("")
    add("## Targets (1,000,000 triangles)")
    add("")
    add("| Target | Figure | Limit | Met |")
    add("|---|---:|---:|:---:|")

    def row(label, value, limit, ok, value_text=None, limit_text=None):
        met = "n/a" if ok is None else ("yes" if ok else "**no**")
        add(f"| {label} | {value_text or fmt(value)} | {limit_text or fmt(limit)} | {met} |")

    ray = get("Large", "RayBruteForce")
    ray_us = ms(ray) * 1e3 if ray else None
    med_l = counter("Large", "PickVisual", "pick_median_us")
    p99_l = counter("Large", "PickVisual", "pick_p99_us")
    med_s = counter("Small", "PickVisual", "pick_median_us")
    p99_s = counter("Small", "PickVisual", "pick_p99_us")
    if ray_us and med_l:
        row("Area pick median / brute-force ray", med_l / ray_us, 1 / 500, med_l / ray_us <= 1 / 500,
            f"1/{ray_us / med_l:.0f} ({med_l:.1f} us / {ray_us:.0f} us)", "1/500")
    if ray_us and p99_l:
        row("Area pick p99 / brute-force ray", p99_l / ray_us, 1 / 150, p99_l / ray_us <= 1 / 150,
            f"1/{ray_us / p99_l:.0f} ({p99_l:.1f} us / {ray_us:.0f} us)", "1/150")
    if med_l and med_s:
        row("Pick median large / small", med_l / med_s, 3, med_l / med_s <= 3)
    if p99_l and p99_s:
        row("Pick p99 large / small", p99_l / p99_s, 3, p99_l / p99_s <= 3)
    build = get("Large", "Build")
    fresh = get("Large", "CopyMeshFresh")
    warm = get("Large", "CopyMeshWarm")
    if build and fresh:
        r = ms(build) / ms(fresh)
        row("Scene build / fresh copy of the mesh bytes", r, 3, r <= 3,
            f"{r:.1f} ({ms(build):.1f} ms / {ms(fresh):.2f} ms)")
    mem = counter("Large", "Build", "heap_added_per_mesh_byte")
    if mem is not None:
        row("Heap added by the build / mesh bytes", mem, 1.5, mem <= 1.5,
            f"{mem:.2f} ({counter('Large', 'Build', 'heap_added_bytes') / 1e6:.1f} MB)")
    box_l = counter("Large", "GetBoxLeaves", "box_median_us")
    box_s = counter("Small", "GetBoxLeaves", "box_median_us")
    if box_l is not None:
        row("GetBox of one leaf (median)", box_l, 2, box_l < 2, f"{box_l:.2f} us", "2 us")
    if box_l and box_s:
        row("GetBox large / small", box_l / box_s, FLAT_LIMIT, box_l / box_s <= FLAT_LIMIT)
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
            row(f"{label}, large / small (median {l:.2f} us / {s:.2f} us)", l / s, FLAT_LIMIT, l / s <= FLAT_LIMIT)
    render = get("Large", "RenderFrame")
    if render and warm:
        r = ms(render) / ms(warm)
        row("Frame 1024x768 / warm copy of the mesh bytes", r, 20, r <= 20, f"{r:.1f} ({ms(render):.1f} ms)")
        # The renderer draws row bands on the processors it may use; the same frame on one of them.
        if args.one_core and os.path.exists(args.one_core):
            _, single = load(args.one_core)
            render1, warm1 = single.get("Large/RenderFrame"), single.get("Large/CopyMeshWarm")
            if render1 and warm1:
                r1 = ms(render1) / ms(warm1)
                row("Frame 1024x768 on one processor / warm copy", r1, 20, r1 <= 20,
                    f"{r1:.1f} ({ms(render1):.1f} ms)")
    else:
        row("Frame 1024x768 / warm copy of the mesh bytes", None, 20, None, "no renderer in this build", "20")
    add("")
    add(f"\"Flat\" is read as: the large scene's median at most {FLAT_LIMIT}x the small scene's. The plain")
    add("highlight and hide rows compare the same work at both sizes (100 leaves, each visited ten times);")
    add("the \"all query leaves\" rows include the cost of 1,000 distinct, cache-cold leaves on the large scene.")
    add("")
    add("## All figures")
    add("")
    add("Time is per iteration of the benchmark (batches of 1,000 operations where the name says so);")
    add("per-operation figures are the counters (us = microseconds).")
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
    if args.before and os.path.exists(args.before):
        _, before = load(args.before)
        add("## Before and after")
        add("")
        add(f"Figures of an earlier build ({args.before_label or '`' + args.before + '`'}) beside this run's.")
        add("")
        add("| Figure | Before | After |")
        add("|---|---:|---:|")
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
            b, a = before.get(key), runs.get(key)
            value = (lambda r: None if r is None else (ms(r) if field is None else r.get(field)))
            add(f"| {label} | {fmt(value(b), 4)} | {fmt(value(a), 4)} |")

        # Ratios within each run: what the targets judge, and what a busy machine spoils least.
        def ratio(r, key, field, base_key, reciprocal):
            b, base = r.get(key), r.get(base_key)
            if b is None or base is None:
                return None
            figure = ms(b) if field is None else b.get(field, 0.0) * 1e-3
            if not figure or not ms(base):
                return None
            return ms(base) / figure if reciprocal else figure / ms(base)

        ratios = [("Large/Build", None, "Large/CopyMeshFresh", False, "Large build / fresh copy"),
                  ("Large/PickVisual", "pick_median_us", "Large/RayBruteForce", True,
                   "Large brute-force ray / pick median (1/x)"),
                  ("Large/PickVisual", "pick_p99_us", "Large/RayBruteForce", True,
                   "Large brute-force ray / pick p99 (1/x)")]
        for key, field, base_key, reciprocal, label in ratios:
            add(f"| {label} | {fmt(ratio(before, key, field, base_key, reciprocal), 4)} | "
                f"{fmt(ratio(runs, key, field, base_key, reciprocal), 4)} |")
        add("")
    add("## Rerun")
    add("")
    add("```")
    add("bash scripts/bench.sh            # Release build in build-bench/, both sizes, rewrites this file")
    add("build-bench/bin/stack_bench --benchmark_filter=^Small/   # the small scene only (what CI runs)")
    add("```")
    add("")
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
