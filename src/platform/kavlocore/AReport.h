#pragma once

#include "kavlocore/Export.h"
#include "kavlocore/WideString.h"

#include <string>

namespace KavloCore {

// A structured report writer: nested elements with attributes and text.
class KAVLOCORE_API AReport {
public:
    virtual ~AReport();
    virtual void OpenElement(const std::string& name) = 0;
    virtual void AddAttribute(const std::string& name, const WideString& value) = 0;
    virtual void AddAttribute(const std::string& name, unsigned long long value) = 0;
    virtual void AddAttribute(const std::string& name, bool value) = 0;
    virtual void AddText(const WideString& text) = 0;
    virtual void CloseElement() = 0;

    // A string literal would silently choose the bool overload; pass a WideString instead.
    void AddAttribute(const std::string& name, const char16_t* value) = delete;
    void AddAttribute(const std::string& name, const char* value) = delete;

protected:
    AReport() = default;
    AReport(const AReport&) = default;
    AReport& operator=(const AReport&) = default;
};

} // namespace KavloCore
