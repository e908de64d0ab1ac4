#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

// Writes one FBX node tree as binary 7.4, binary 7.5 (arrays raw or zlib) or ASCII 7.4, so
// that a test states its scene once and checks the reader on every encoding.
namespace fbxw {

enum class Format { Binary7400, Binary7500Raw, Binary7500Zlib, Ascii7400 };
const std::vector<Format>& allFormats();
const char* formatName(Format format);

struct Value
{
    char type = 0; // the binary type codes; 'N' is an object name written per format
    std::int64_t integer = 0;
    double real = 0;
    std::string text;  // 'S', 'R'; the name of 'N'
    std::string klass; // the class of 'N'
    std::vector<double> reals;
    std::vector<std::int64_t> integers;
};

Value I(std::int32_t v);
Value L(std::int64_t v);
Value D(double v);
Value S(const std::string& v);
// "Name\0\1Class" in binary files, "Class::Name" in text files.
Value objectName(const std::string& name, const std::string& klass);
Value doubles(const std::vector<double>& v);
Value floats(const std::vector<double>& v);
Value ints(const std::vector<std::int64_t>& v);
Value longs(const std::vector<std::int64_t>& v);
Value bytes(const std::vector<std::int64_t>& v, char type = 'c');

struct Node
{
    std::string name;
    std::vector<Value> values;
    std::vector<Node> children;

    Node& add(Node child)
    {
        children.push_back(std::move(child));
        return children.back();
    }
};

Node node(const std::string& name, std::vector<Value> values = {}, std::vector<Node> children = {});

// The whole file: a header extension with the version, then the given top-level nodes.
QByteArray write(const std::vector<Node>& topLevel, Format format);

// Where the node records end in a binary file (its footer follows), for truncation tests.
std::size_t binaryContentEnd(const QByteArray& file);

} // namespace fbxw
