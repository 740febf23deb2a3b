/* The flat C interface of the retained-mode graphics library: segments, keys, attributes, geometry,
 * queries, selection and coordinate computations. Our own declarations; the library behind them is
 * chosen at link time (in this project, the in-memory database in standins/graphicsdb). */
#ifndef KAVLO_PLATFORM_HOOPS_HC_H
#define KAVLO_PLATFORM_HOOPS_HC_H

#if defined(_WIN32)
#  if defined(GRAPHICSDB_BUILD)
/* The library's own build defines GRAPHICSDB_BUILD and exports these functions, while code that
   includes this header without it imports them. */
#    define HC_API __declspec(dllexport)
#  else
#    define HC_API __declspec(dllimport)
#  endif
#else
#  if defined(GRAPHICSDB_BUILD)
/* Keeps the functions exported even when the library is compiled with hidden symbols by default. */
#    define HC_API __attribute__((visibility("default")))
#  else
#    define HC_API
#  endif
#endif

/* Signed 64-bit key of a segment, include, style reference or geometry item.
 * -1 means failure or none; 0 is never a valid key; native keys are below -1. */
typedef long long HC_KEY;
/* A plain int keeps the header usable from C; callers test it against zero. */
typedef int HC_BOOL;

/* Output capacities (bytes, NUL included). Callers pass buffers without a length. */
#define HC_TEXT_MAX 1024
#define HC_KEY_STATUS_MAX 16
/* QueryEntityType passes a char array of this size to HC_Show_Key_Type, so a type name has room
   for 31 characters and the NUL. */
#define HC_KEY_TYPE_MAX 32
/* The picking code reads a list of up to 32 keys into a fixed array of this size; a list of 33
   goes through HC_Show_Selection_Keys_Sized instead. */
#define HC_SELECTION_KEYS_MAX 32
#define HC_PATHNAME_MAX 1024
#define HC_NAME_MAX 255
/* 16,777,216 bytes. The LL suffix makes the product a long long, the type of the size arguments of
   the user data functions. */
#define HC_USER_DATA_MAX (16LL * 1024 * 1024)

#ifdef __cplusplus
extern "C" {
#endif

/* Segments and structure */
HC_API HC_KEY HC_Open_Segment(const char *pathname);
/* Returns nothing, so a caller cannot see a failed open. getAllPicks therefore checks the key
   first, since an unmatched HC_Close_Segment would close a segment its caller had opened. */
HC_API void HC_Open_Segment_By_Key(HC_KEY key);
HC_API HC_KEY HC_Create_Segment(const char *pathname);
HC_API void HC_Close_Segment(void);
HC_API void HC_Delete_By_Key(HC_KEY key);
/* Gives a key a number chosen by the host. The picking code relies on this: it takes a negative
   key just below the picture's child as one never renumbered and drops that item. */
HC_API HC_KEY HC_Renumber_Key(HC_KEY key, HC_KEY new_key, const char *scope);
HC_API HC_KEY HC_Include_Segment_By_Key(HC_KEY key);
HC_API void HC_Move_By_Key(HC_KEY key, const char *new_owner);
HC_API void HC_Move_Key_By_Key(HC_KEY key, HC_KEY new_owner);
HC_API HC_KEY HC_Style_Segment(const char *style);
HC_API HC_KEY HC_Style_Segment_By_Key(HC_KEY key);
HC_API void HC_Optimize_Segment_Tree_By_Key(HC_KEY key, const char *options);
HC_API void HC_Set_User_Data(long long index, const void *data, long long size);
HC_API long long HC_Show_One_User_Data(long long index, void *data, long long size);
HC_API void HC_UnSet_One_User_Data(long long index);

/* Geometry */
HC_API HC_KEY HC_Insert_Shell(int point_count, const float *points, int face_list_length, const int *face_list);
HC_API HC_KEY HC_Insert_Polyline(int count, const float *points);
HC_API HC_KEY HC_Insert_Polygon(int count, const float *points);
HC_API HC_KEY HC_Insert_Marker(double x, double y, double z);
/* The text is untyped because the encoding argument determines how its bytes are read. */
HC_API HC_KEY HC_Insert_Text_With_Encoding(double x, double y, double z, const char *encoding, const void *text);
HC_API void HC_Open_Geometry(HC_KEY key);
HC_API void HC_Close_Geometry(void);
/* Takes an offset and no key, so it refers to the geometry opened by HC_Open_Geometry and must
   come between that call and HC_Close_Geometry. */
HC_API void HC_Open_Vertex(int offset);
HC_API void HC_Close_Vertex(void);
HC_API void HC_Set_Normal(double x, double y, double z);
HC_API void HC_MSet_Face_Normals(HC_KEY key, int offset, int count, const float *normals);
HC_API void HC_MSet_Vertex_Colors_By_Value(HC_KEY key, const char *type, int offset, const char *color_space,
                                           int count, const float *values);

/* Attributes of the current segment */
HC_API void HC_Set_Color(const char *spec);
HC_API void HC_Set_Color_By_Value(const char *types, const char *color_space, double a, double b, double c);
HC_API void HC_Set_Visibility(const char *spec);
HC_API void HC_Set_Rendering_Options(const char *options);
HC_API void HC_Set_User_Options(const char *options);
HC_API void HC_Set_Heuristics(const char *options);
HC_API void HC_Set_Line_Pattern(const char *pattern);
HC_API void HC_Set_Line_Weight(double weight);
HC_API void HC_Set_Marker_Size(double size);
HC_API void HC_Set_Marker_Symbol(const char *symbol);
HC_API void HC_Set_Modelling_Matrix(const float matrix[16]);
HC_API void HC_Set_Text_Font(const char *options);
HC_API void HC_Set_Text_Alignment(const char *alignment);
HC_API void HC_Set_Text_Spacing(double spacing);

/* Queries */
HC_API void HC_Show_Key_Status(HC_KEY key, char *status);
/* Writes into the caller's buffer without knowing its length, so the buffer needs HC_KEY_TYPE_MAX
   bytes. QueryEntityType matches the result exactly against "shell", "polyline" and "marker". */
HC_API void HC_Show_Key_Type(HC_KEY key, char *type);
HC_API HC_KEY HC_Show_Original_Key(HC_KEY key);
HC_API HC_KEY HC_Show_Owner(const char *segment, char *owner);
HC_API HC_KEY HC_Show_Owner_By_Key(HC_KEY key, char *owner);
HC_API HC_KEY HC_Show_Include_Segment(HC_KEY key, char *pathname);
HC_API void HC_Show_Segment(HC_KEY key, char *pathname);
HC_API void HC_Show_Pathname_Expansion(const char *pathname, char *expanded);
HC_API int HC_Show_Existence(const char *filter);
HC_API void HC_Show_Color(char *spec);
HC_API void HC_Show_One_Color(const char *type, char *color);
HC_API void HC_Show_Visibility(char *spec);
HC_API void HC_Show_Modelling_Matrix(float matrix[16]);
HC_API HC_BOOL HC_Show_System_Info(const char *item, char *text);
HC_API void HC_Begin_Contents_Search(const char *segment, const char *filter);
/* Steps through the search started by HC_Begin_Contents_Search, and HC_End_Contents_Search
   finishes it. */
HC_API HC_BOOL HC_Find_Contents(char *type, HC_KEY *key);
HC_API void HC_End_Contents_Search(void);
HC_API HC_BOOL HC_Parse_String(const char *string, const char *delimiter, int offset, char *field);
HC_API void HC_Relinquish_Memory(void);

/* Selection and computation */
HC_API int HC_Compute_Selection_By_Area(const char *display, const char *start_segment, const char *action,
                                        double left, double right, double bottom, double top);
/* Moves on to the next selected item and returns zero when none is left. The first item is current
   right after the area selection, so getAllPicks loops with do-while; its continue still evaluates
   this call and therefore advances. */
HC_API HC_BOOL HC_Find_Related_Selection(void);
/* Lists the item first and its ancestors after it. With keys 7, 5, 3, picture, root, the picking
   code finds the picture at index 3 and reads back from index 2, giving the path 3, 5, 7. */
HC_API void HC_Show_Selection_Keys(int *count, HC_KEY keys[]);
/* The whole length of the current entry's key list, which HC_Show_Selection_Keys caps at
 * HC_SELECTION_KEYS_MAX; and the list read into a buffer of the given capacity. */
HC_API void HC_Show_Selection_Keys_Count(int *count);
/* The picking code passes the full length from HC_Show_Selection_Keys_Count as the capacity and
   discards the list if the returned count is negative or larger. */
HC_API void HC_Show_Selection_Keys_Sized(int capacity, int *count, HC_KEY keys[]);
HC_API void HC_Show_Selection_Pathname(char *pathname);
/* Gives the window position first and the world position second; getAllPicks stores just the world
   one in the pick. */
HC_API void HC_Show_Selection_Position(float *window_x, float *window_y, float *window_z, float *x, float *y,
                                       float *z);
/* A zero result means the point could not be converted, and the ray pick then gives up instead of
   using its preset pixel. Pixel y grows downwards and window y upwards: for pixel (100, 50),
   getArea converts (96, 46) and (104, 54), taking top from 46 and bottom from 54. */
HC_API HC_BOOL HC_Compute_Coordinates(const char *segment, const char *in_system, const float in[3],
                                      const char *out_system, float out[3]);
HC_API HC_BOOL HC_Compute_Circumcuboid(const char *segment, float min[3], float max[3]);
/* Bounds one item by its key, where HC_Compute_Circumcuboid bounds a whole segment. worldBox
   treats both results as object coordinates of the open segment and maps them to world coordinates
   itself. */
HC_API HC_BOOL HC_Compute_Circumcuboid_By_Key(HC_KEY key, float min[3], float max[3]);
HC_API HC_BOOL HC_Compute_Transform(const char *segment, const char *in_system, const char *out_system,
                                    float matrix[16]);
/* worldBox passes the same array as points and out, so an implementation must read a point's three
   coordinates before overwriting them. */
HC_API HC_BOOL HC_Compute_Transformed_Points(int count, const float *points, const float matrix[16], float *out);

#ifdef __cplusplus
}
#endif

#endif /* KAVLO_PLATFORM_HOOPS_HC_H */
