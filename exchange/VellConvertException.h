#pragma once

#include <exception>
#include <string>

// A model file that cannot be imported. Thrown by value, so that `catch (const
// std::exception&)` in the caller sees it.
class VellConvertException : public std::exception
{
public:
    explicit VellConvertException(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};
