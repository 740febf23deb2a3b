#pragma once

#include "kavlocore/AReport.h"

#include <set>
#include <string>
#include <vector>

namespace KavloCore {

// Writes a report as a compact, well-formed UTF-8 XML fragment.
// A bad name throws std::invalid_argument; misuse of the nesting throws std::logic_error.
class KAVLOCORE_API XmlReport : public AReport {
public:
    XmlReport();
    ~XmlReport() override;

    void OpenElement(const std::string& name) override;
    void AddAttribute(const std::string& name, const WideString& value) override;
    void AddAttribute(const std::string& name, unsigned long long value) override;
    void AddAttribute(const std::string& name, bool value) override;
    using AReport::AddAttribute;
    void AddText(const WideString& text) override;
    void CloseElement() override;

    // The fragment written so far.
    const std::string& GetText() const;
    // The fragment inside an XML declaration and a <Report> root.
    std::string GetDocument() const;
    // Number of elements open.
    int Depth() const;
    // Back to an empty report.
    void Reset();

private:
    struct OpenElementState {
        std::string name;
        bool hasContent;
        std::set<std::string> attributeNames;
    };

    void addAttributeText(const std::string& name, const std::string& escapedValue);
    void beginContent();

    std::string text_;
    std::vector<OpenElementState> open_;
};

} // namespace KavloCore
