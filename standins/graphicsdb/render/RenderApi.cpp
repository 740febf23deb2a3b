// The drawing function of the embedding API: a thin forward into the render module.
#include "graphicsdb/embedding.h"

#include "api/Context.h"
#include "graphicsdb/render/RenderService.h"

extern "C" {

int GraphicsDb_Render(const char *segment, const double background[3], unsigned char *rgba, int width_px,
                      int height_px)
{
    graphicsdb::Context &context = graphicsdb::Context::instance();
    context.errors().beginCall("GraphicsDb_Render");
    try {
        graphicsdb::RenderService service(context.database(), context.viewing().viewing().boxes());
        return service.render(segment, background, rgba, width_px, height_px);
    } catch (...) {
        context.errors().error(GRAPHICSDB_E_NO_MEMORY, "internal failure");
        return 0;
    }
}

} // extern "C"
