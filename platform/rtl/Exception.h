// The one exception base of the suite: a message, as the class library's Exception carries.
// Every error class of the layers and programs derives from it.
#pragma once

#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
    const std::string& Message() const { return message_; }
    void SetMessage(const std::string& message) { message_ = message; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Raised by the conversions (text to number or date, date encoding, Format) when their input is invalid.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace rtl
