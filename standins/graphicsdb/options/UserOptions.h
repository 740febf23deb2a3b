#pragma once

#include <map>
#include <string>

namespace graphicsdb {

class ErrorChannel;

// User options: key=value pairs with any key ("displayname=highlight", "stylefor=hiddengeometry").
// Keys are folded like keywords; values keep their case and inner blanks. "no key" removes a key.
class UserOptions {
public:
    static void apply(const char *options, std::map<std::string, std::string> &target, ErrorChannel &errors);
    static std::string show(const std::map<std::string, std::string> &options);
};

} // namespace graphicsdb
