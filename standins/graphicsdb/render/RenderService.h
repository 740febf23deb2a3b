// Drawing behind the embedding API: checks the request, then renders the segment's window through its
// camera into the caller's image. A failed request writes nothing.
#pragma once

namespace graphicsdb {

class Database;
class SubtreeBoxes;

class RenderService {
public:
    RenderService(Database &database, SubtreeBoxes &boxes) : database_(database), boxes_(boxes) {}

    // 1 on success, 0 on failure (reported through the error channel).
    int render(const char *segment, const double background[3], unsigned char *rgba, int width, int height);

private:
    Database &database_;
    SubtreeBoxes &boxes_;
};

} // namespace graphicsdb
