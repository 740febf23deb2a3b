/* Inspection API of the in-memory graphics database, for tests only: read the tree, the attributes,
 * the effective values along a drawn path, geometry, user data, the open context and the last
 * selection; journal the HC_ calls; inject faults; check consistency. The back-end never includes it.
 *
 * Conventions: functions returning int give 1 on success and 0 on failure (bad key, bad argument, or a
 * text that did not fit its capacity; such a text is left as ""). Keys are native unless stated. */
#ifndef KAVLO_STANDINS_GRAPHICSDB_TESTING_INSPECT_H
#define KAVLO_STANDINS_GRAPHICSDB_TESTING_INSPECT_H

#include "hoops/hc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Object kinds, as reported in GraphicsDb_Object.kind and GraphicsDb_Geometry.kind. */
enum GraphicsDb_Kind {
    GRAPHICSDB_KIND_NONE = 0,
    GRAPHICSDB_KIND_SEGMENT,
    GRAPHICSDB_KIND_INCLUDE,
    GRAPHICSDB_KIND_STYLE,
    GRAPHICSDB_KIND_SHELL,
    GRAPHICSDB_KIND_POLYLINE,
    GRAPHICSDB_KIND_POLYGON,
    GRAPHICSDB_KIND_MARKER,
    GRAPHICSDB_KIND_TEXT
};

/* Scope of a renumbered key. */
enum GraphicsDb_Scope { GRAPHICSDB_SCOPE_NONE = 0, GRAPHICSDB_SCOPE_LOCAL = 1, GRAPHICSDB_SCOPE_GLOBAL = 2 };

/* 1. Journal: one entry per HC_ call while enabled (off by default; ring of at most 1,000,000). An entry
 * reads  HC_Name(arg, ...) -> result  with  " !E_CODE" (or " !W_CODE") appended for each error record
 * of the call; texts are quoted, doubles printed with "%.17g", arrays shown as [count]. */
HC_API void GraphicsDb_Journal_Enable(int on);
HC_API void GraphicsDb_Journal_Clear(void);
HC_API long long GraphicsDb_Journal_Size(void);
HC_API int GraphicsDb_Journal_Entry(long long i, char *text, int capacity);

/* 2. Lookup, creating nothing: the native key of the segment a pathname names, or -1. */
HC_API HC_KEY GraphicsDb_Lookup(const char *pathname);
/* Resolves a key as though context_segment (native key) were the current segment; native key or -1. */
HC_API HC_KEY GraphicsDb_Resolve(HC_KEY context_segment, HC_KEY key);

/* 3. Objects. */
typedef struct {
    int kind;                       /* GRAPHICSDB_KIND_* */
    char type[32];                  /* type text: "segment", "include", "shell", ... */
    char name[256];                 /* segments: stored spelling; "" for the root and other kinds */
    HC_KEY native_key;
    HC_KEY owner;                   /* native key of the owning segment; -1 for the root */
    HC_KEY renumbered_key;          /* -1 when none */
    int scope;                      /* GRAPHICSDB_SCOPE_* */
    HC_KEY target;                  /* include or style reference: native key of the target; else -1 */
    long long item_count;           /* segments: all items, subsegments included */
    long long subsegment_count;
    long long include_count;        /* segments: includes among the items */
    long long style_count;          /* segments: style references among the items */
    long long geometry_count;       /* segments: geometry among the items */
    long long point_count;          /* geometry: points (1 for markers and text) */
    long long face_count;           /* shells: faces */
    long long user_data_count;      /* user-data indices stored on the object */
} GraphicsDb_Object;

HC_API int GraphicsDb_Inspect_Object(HC_KEY native, GraphicsDb_Object *out);
/* The index-th item of a segment in item order; returns its native key, or -1 past the end. out may be null. */
HC_API HC_KEY GraphicsDb_Inspect_Item(HC_KEY segment, int index, GraphicsDb_Object *out);

/* 4. Local attributes, as canonical text ("" when unset). Names: "color", "color faces", "color edges",
 * "color lines", "color markers", "color text", "visibility", "locks", "ignore locks", "modelling matrix",
 * "line pattern", "line weight", "marker size", "marker symbol", "text font", "text alignment",
 * "text spacing", "heuristics", "user options", "styles" (the style paths, in order, joined by ","),
 * "includes" (the target paths, in order, joined by ","). An unknown name fails. */
HC_API int GraphicsDb_Inspect_Attribute(HC_KEY segment, const char *name, char *text, int capacity);

/* 5. Effective values along a drawn path: native keys from the root down, each include followed by its
 * target. Names are those of 4 (except "styles", "includes") plus "visibility faces", ... for single leaves. */
HC_API int GraphicsDb_Inspect_Net(int length, const HC_KEY *drawn_path, const char *name, char *text, int capacity);
HC_API int GraphicsDb_Inspect_Net_Matrix(int length, const HC_KEY *drawn_path, double m[16]);
/* The ownership path of a segment, root first; returns its length, or 0 when the segment is missing or
 * the capacity is too small. */
HC_API int GraphicsDb_Drawn_Path(const char *pathname, HC_KEY *drawn_path, int capacity);
/* Whether a part of an item, drawn along drawn_path (which ends at the item's owner, or at the target
 * the item is drawn through), is visible, and its colour. Parts: "faces", "edges", "lines", "polygons",
 * "markers" (marker items), "vertices", "text". Where the item carries vertex colours for the part and
 * they are not locked, the colour is that of vertex 0; GraphicsDb_Inspect_Vertex_Part names the vertex. */
HC_API int GraphicsDb_Inspect_Item_Part(int length, const HC_KEY *drawn_path, HC_KEY item, const char *part,
                                        int *visible, float rgb[3]);
HC_API int GraphicsDb_Inspect_Vertex_Part(int length, const HC_KEY *drawn_path, HC_KEY item, const char *part,
                                          int vertex, int *visible, float rgb[3]);

/* 6. Geometry. Pointers are read-only and valid until the next change of the database; null when absent. */
typedef struct {
    int kind;                        /* GRAPHICSDB_KIND_* */
    int point_count;                 /* shells, polylines, polygons */
    const float *points;             /* 3 * point_count */
    int face_list_length;
    const int *face_list;
    int face_count;
    const float *vertex_normals;     /* 3 * point_count; unset entries are 0 */
    const unsigned char *vertex_normal_set;   /* point_count flags */
    const float *face_normals;       /* 3 * face_count; unset entries are 0 */
    const unsigned char *face_normal_set;     /* face_count flags */
    const float *vertex_colors[3];   /* targets face, edge, marker: 3 * point_count each */
    const unsigned char *vertex_color_set[3];
    double position[3];              /* markers: the point; text: the anchor */
    char encoding[32];               /* text: "wcs", "utf16", "utf8" or "iso latin one" */
    int unit_size;                   /* text: 1 or 2 bytes per code unit */
    int unit_count;                  /* text: code units without the terminator */
    const void *units;               /* text: the code units, NUL-terminated */
} GraphicsDb_Geometry;

HC_API int GraphicsDb_Inspect_Geometry(HC_KEY item, GraphicsDb_Geometry *out);

/* 7. User data, read without removing: the stored size (min(size, capacity) bytes copied), or -1. */
HC_API long long GraphicsDb_Inspect_User_Data(HC_KEY object, long long index, void *data, long long capacity);

/* 8. Open context. */
enum GraphicsDb_Frame_Kind { GRAPHICSDB_FRAME_SEGMENT = 1, GRAPHICSDB_FRAME_GEOMETRY, GRAPHICSDB_FRAME_VERTEX };
typedef struct {
    int kind;                        /* GRAPHICSDB_FRAME_* */
    HC_KEY key;                      /* native key of the segment or geometry item */
    int vertex;                      /* vertex frames: the offset; else -1 */
} GraphicsDb_Frame;

HC_API int GraphicsDb_Open_Depth(void);
HC_API int GraphicsDb_Inspect_Frame(int i, GraphicsDb_Frame *out);   /* 0 is the outermost frame */
HC_API int GraphicsDb_Search_Depth(void);

/* 9. The last selection: entry i with its uncapped key list (valid until the next selection). */
typedef struct {
    int key_count;
    const HC_KEY *keys;
    float window[3];
    float world[3];
    double distance;
    double z;
} GraphicsDb_Selection;

HC_API int GraphicsDb_Selection_Count(void);
HC_API int GraphicsDb_Inspect_Selection(int i, GraphicsDb_Selection *out);

/* 10. Fault injection on the nth_call-th (1-based, counted from now) call of the named HC_ function:
 * mode 0 makes it fail with E_INJECTED and its failure result; mode 1 makes it throw
 * std::runtime_error(message). GraphicsDb_Clear_Injections drops what has not fired. */
enum GraphicsDb_Inject_Mode { GRAPHICSDB_INJECT_FAIL = 0, GRAPHICSDB_INJECT_THROW = 1 };
HC_API int GraphicsDb_Inject(const char *function, long long nth_call, int mode, const char *message);
HC_API void GraphicsDb_Clear_Injections(void);

/* 11. Health. Check_Consistency returns 1 when the maps, reverse indexes and frames agree and no cycle
 * exists; otherwise 0 and a report of the first problems. */
HC_API int GraphicsDb_Check_Consistency(char *report, int capacity);

typedef struct {
    long long segments;
    long long includes;
    long long styles;
    long long shells;
    long long polylines;
    long long polygons;
    long long markers;
    long long texts;
    long long shell_points;
    long long shell_triangles;       /* fan triangles of all shell faces */
    long long local_keys;
    long long global_keys;
    long long native_keys_issued;
    long long user_data_blocks;
    long long bytes_segments;        /* segment objects, names, maps */
    long long bytes_items;           /* item headers */
    long long bytes_geometry;        /* points, face lists, normals, vertex colours, text */
    long long bytes_shell_raw;       /* 12 bytes per shell point + 4 bytes per face-list entry */
    long long bytes_shell_stored;    /* what the shells actually hold, headers included */
    long long bytes_user_data;
    long long bytes_key_table;
    long long bytes_caches;
    long long cache_builds;
    long long cache_invalidations;
    long long change_counter;        /* grows with every change of the tree */
    long long journal_entries;
} GraphicsDb_Stats;

HC_API int GraphicsDb_Statistics(GraphicsDb_Stats *out);

#ifdef __cplusplus
}
#endif

#endif /* KAVLO_STANDINS_GRAPHICSDB_TESTING_INSPECT_H */
