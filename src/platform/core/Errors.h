#pragma once
#include <stdexcept>
#include <string>

namespace sleigh {

/// A missing reference was used: an empty Ref, a destroyed object, an empty optional.
class NullReference : public std::runtime_error {
public:
    explicit NullReference(const std::string& what) : std::runtime_error("null reference: " + what) {}
};

/// An index outside a list.
class IndexOutOfRange : public std::out_of_range {
public:
    explicit IndexOutOfRange(const std::string& what) : std::out_of_range("index out of range: " + what) {}
};

/// Text that does not parse as the value it should hold.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& what) : std::runtime_error("format error: " + what) {}
};

/// A value outside an enumeration; names the argument.
class ArgumentOutOfRange : public std::out_of_range {
public:
    explicit ArgumentOutOfRange(const std::string& argument)
        : std::out_of_range("argument out of range: " + argument) {}
};

/// Broken content: the message names the file, the object path and the field.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace sleigh
