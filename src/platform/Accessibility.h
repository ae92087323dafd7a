#pragma once

#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace tellhaven {

// One element of another application's accessibility tree. Only the platform interprets `id`;
// an element whose node is gone is stale and every call on it fails.
struct AXElement {
    std::int64_t pid = 0;
    std::uint64_t id = 0;
    friend bool operator==(const AXElement&, const AXElement&) = default;
};

struct AXValue;
using AXList = std::vector<AXValue>;

// An attribute's value: absent, a string, a number, an element or a list.
struct AXValue {
    std::variant<std::monostate, QString, double, AXElement, AXList> value;

    AXValue() = default;
    AXValue(QString s) : value(std::move(s)) {}
    AXValue(const char* s) : value(QString::fromUtf8(s)) {}
    AXValue(double n) : value(n) {}
    AXValue(bool b) : value(b ? 1.0 : 0.0) {}
    AXValue(AXElement e) : value(e) {}
    AXValue(AXList l) : value(std::move(l)) {}

    bool isAbsent() const { return std::holds_alternative<std::monostate>(value); }
    const QString* string() const { return std::get_if<QString>(&value); }
    const double* number() const { return std::get_if<double>(&value); }
    const AXElement* element() const { return std::get_if<AXElement>(&value); }
    const AXList* list() const { return std::get_if<AXList>(&value); }
    friend bool operator==(const AXValue&, const AXValue&) = default;
};

enum class AXError {
    success,
    failure,
    cannotComplete,  // no answer within the messaging time-out
    invalidElement,  // a stale element
    attributeUnsupported,
    actionUnsupported,
    noValue,
    notPermitted,
};

// The accessibility service: reads and operates another application's user interface.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether this process may use the service; `prompt` also asks the user for permission.
    virtual bool isProcessTrusted(bool prompt) = 0;
    virtual AXElement applicationElement(std::int64_t pid) = 0;
    // How long a message to this element's application may wait for an answer.
    virtual void setMessagingTimeout(const AXElement& element, double seconds) = 0;
    virtual AXError copyAttributeValue(const AXElement& element, const QString& attribute, AXValue& value) = 0;
    virtual AXError setAttributeValue(const AXElement& element, const QString& attribute, const AXValue& value) = 0;
    virtual AXError performAction(const AXElement& element, const QString& action) = 0;
};

}  // namespace tellhaven
