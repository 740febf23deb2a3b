/* Embedding API of the in-memory graphics database: what the embedding application, the viewer and
 * test fixtures use to reset the database, define aliases, set windows and cameras, and watch errors.
 * The back-end never calls these. */
#ifndef KAVLO_STANDINS_GRAPHICSDB_EMBEDDING_H
#define KAVLO_STANDINS_GRAPHICSDB_EMBEDDING_H

#include "hoops/hc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Severities of an error record. */
enum GraphicsDb_Severity { GRAPHICSDB_WARNING = 1, GRAPHICSDB_ERROR = 2 };

/* Codes of an error record. GraphicsDb_Code_Name gives the short text ("E_INVALID_KEY", ...). */
enum GraphicsDb_Code {
    GRAPHICSDB_OK = 0,
    GRAPHICSDB_W_CLAMPED = 1,
    GRAPHICSDB_W_KEY_DROPPED,
    GRAPHICSDB_W_TRUNCATED,
    GRAPHICSDB_W_PARTIAL,
    GRAPHICSDB_E_INVALID_KEY = 100,
    GRAPHICSDB_E_WRONG_KIND,
    GRAPHICSDB_E_WRONG_FRAME,
    GRAPHICSDB_E_NOTHING_OPEN,
    GRAPHICSDB_E_TOO_DEEP,
    GRAPHICSDB_E_NULL_POINTER,
    GRAPHICSDB_E_BAD_COUNT,
    GRAPHICSDB_E_BAD_INDEX,
    GRAPHICSDB_E_BAD_VALUE,
    GRAPHICSDB_E_BAD_GEOMETRY,
    GRAPHICSDB_E_BAD_PATH,
    GRAPHICSDB_E_UNKNOWN_ALIAS,
    GRAPHICSDB_E_NO_SUCH_SEGMENT,
    GRAPHICSDB_E_PATH_TOO_LONG,
    GRAPHICSDB_E_NAME_IN_USE,
    GRAPHICSDB_E_KEY_IN_USE,
    GRAPHICSDB_E_BAD_KEY_VALUE,
    GRAPHICSDB_E_NO_OWNER,
    GRAPHICSDB_E_CYCLE,
    GRAPHICSDB_E_OBJECT_OPEN,
    GRAPHICSDB_E_OPTION_SYNTAX,
    GRAPHICSDB_E_UNKNOWN_OPTION,
    GRAPHICSDB_E_BAD_OPTION_VALUE,
    GRAPHICSDB_E_TEXT_TOO_LONG,
    GRAPHICSDB_E_NOT_FOUND,
    GRAPHICSDB_E_NO_SELECTION,
    GRAPHICSDB_E_NO_SEARCH,
    GRAPHICSDB_E_NO_MEMORY,
    GRAPHICSDB_E_INJECTED
};

HC_API int  GraphicsDb_Reset(void);                 /* empty database; native keys restart at -2 */
HC_API int  GraphicsDb_Define_Alias(const char *alias, const char *pathname);
HC_API int  GraphicsDb_Set_Window(const char *segment, int width_px, int height_px);   /* 2 ... 65536 */
HC_API int  GraphicsDb_Set_Camera(const char *segment, const double position[3], const double target[3],
                                  const double up[3], double field_width, double field_height,
                                  const char *projection);               /* "orthographic" | "perspective" */
HC_API int  GraphicsDb_Show_Window(const char *segment, int *width_px, int *height_px);
HC_API int  GraphicsDb_Show_Camera(const char *segment, double position[3], double target[3], double up[3],
                                   double *field_width, double *field_height, char *projection, int capacity);
typedef struct { int severity; int code; char function[64]; char message[256]; } GraphicsDb_Error;
typedef void (*GraphicsDb_Error_Handler)(const GraphicsDb_Error *error, void *user);
HC_API void GraphicsDb_Set_Error_Handler(GraphicsDb_Error_Handler handler, void *user);
HC_API int  GraphicsDb_Last_Error(GraphicsDb_Error *out);
HC_API long long GraphicsDb_Error_Count(void);
HC_API void GraphicsDb_Clear_Errors(void);

/* Draws what lies below the segment through its view (the window and camera in force there) into rgba:
 * width_px x height_px pixels, four bytes each (red, green, blue, 255), row by row from the top. The size
 * must be the window's. background is red, green, blue from 0 to 1; null means white. Pixel (x, y) shows
 * what a pick at "local pixels" (x, y) finds. Returns 1, or 0 with nothing written. */
HC_API int  GraphicsDb_Render(const char *segment, const double background[3], unsigned char *rgba, int width_px,
                              int height_px);

/* Short name of a code ("E_INVALID_KEY", "W_CLAMPED", "OK"); "?" for an unknown code. */
HC_API const char *GraphicsDb_Code_Name(int code);

#ifdef __cplusplus
}
#endif

#endif /* KAVLO_STANDINS_GRAPHICSDB_EMBEDDING_H */
