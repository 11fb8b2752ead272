// OBJ reader: line tokenising, corner unification and mesh building.
#include "documents/resources/OBJLoader.h"

#include <charconv>
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using Error = OBJLoader::FormatError;

// The text as bytes of UTF-8 (or plain ASCII). A UTF-16 or UTF-32 byte-order mark is
// honoured by narrowing each code unit; every character this reader acts on is ASCII,
// so any other character becomes '?'.
std::string decodeText(std::span<const std::uint8_t> bytes)
{
    // Compares the leading bytes with a byte-order mark; input shorter than the mark does not
    // match.
    auto starts = [&](std::initializer_list<std::uint8_t> bom) {
        return bytes.size() >= bom.size() && std::equal(bom.begin(), bom.end(), bytes.begin());
    };
    auto narrow = [&](std::size_t bomSize, std::size_t unit, bool bigEndian) {
        std::string text;
        text.reserve((bytes.size() - bomSize) / unit);
        // An incomplete unit at the end of the input is dropped.
        for (std::size_t i = bomSize; i + unit <= bytes.size(); i += unit) {
            std::uint32_t c = 0;
            for (std::size_t k = 0; k < unit; ++k) {
                const std::uint32_t b = bytes[i + k];
                // Puts the bytes of one unit in order of significance. For a UTF-16 "v",
                // little-endian 76 00 shifts by 0 and 8, big-endian 00 76 by 8 and 0, and both
                // give 0x76.
                c |= bigEndian ? b << (8 * (unit - 1 - k)) : b << (8 * k);
            }
            text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return text;
    };
    // Must be tested before the UTF-16 mark: ff fe 00 00 also begins with ff fe, and would
    // otherwise be read as two-byte units.
    if (starts({ 0xff, 0xfe, 0x00, 0x00 }))
        return narrow(4, 4, false);
    if (starts({ 0x00, 0x00, 0xfe, 0xff }))
        return narrow(4, 4, true);
    // The mark is cut off because it would otherwise stick to the first keyword, which would then
    // match none.
    if (starts({ 0xef, 0xbb, 0xbf }))
        return std::string(bytes.begin() + 3, bytes.end());
    if (starts({ 0xff, 0xfe }))
        return narrow(2, 2, false);
    if (starts({ 0xfe, 0xff }))
        return narrow(2, 2, true);
    return std::string(bytes.begin(), bytes.end());
}

bool isTrimSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isTrimSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isTrimSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Tokens separated by spaces; a run of spaces is one separator, a tab is not one.
void splitTokens(std::string_view line, std::vector<std::string_view>& tokens)
{
    // The caller passes the same vector for each line, so clearing it lets its storage be reused.
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        // Tokens are views into the line, not copies, and are valid only while the decoded text
        // lives.
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
}

// The message is built by appending, which also keeps GCC's -Wrestrict quiet about
// literal-plus-string concatenation at -O3.
[[noreturn]] void fail(
    std::size_t lineNumber, std::string_view what, std::string_view quoted = {}, std::string_view after = {})
{
    std::string message = "OBJ line ";
    message += std::to_string(lineNumber);
    message += ": ";
    message += what;
    message += quoted;
    message += after;
    throw Error(message);
}

// "." is the decimal point whatever the device's language; a leading "+" is allowed.
// Values that are not finite are refused like text that is no number.
bool parseFloat(std::string_view token, float& value)
{
    // std::from_chars refuses a leading "+", so one is removed here. "+-1" and "++1" keep theirs
    // and are refused, as is a lone "+".
    if (token.size() > 1 && token.front() == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value, std::chars_format::general);
    // The whole token has to be consumed, so "1.5x" fails. The finite test is needed because
    // from_chars accepts "inf" and "nan"; a value too large for a float, such as 1e39, already
    // fails through ec.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool parseInt(std::string_view token, std::int64_t& value)
{
    if (token.size() > 1 && token.front() == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    // Parsing as int refuses anything outside its range, while the 64-bit result leaves room for
    // the caller to subtract 1 even from the smallest int.
    int parsed = 0;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

glm::vec3 readVector(const std::vector<std::string_view>& tokens, std::size_t lineNumber)
{
    // The keyword is counted too, so three tokens mean two numbers. A missing third component
    // stays 0, which lets "vt" lines share this function.
    if (tokens.size() < 3)
        fail(lineNumber, "a vector needs at least two numbers");
    float values[3] = { 0, 0, 0 };
    // Numbers after the third are still parsed, so "v 1 2 3 x" is refused, while the last value of
    // "v 1 2 3 0.5" is checked and then ignored.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        float v = 0;
        if (!parseFloat(tokens[i], v))
            fail(lineNumber, "not a number: ", tokens[i]);
        if (i <= 3)
            values[i - 1] = v;
    }
    return { values[0], values[1], values[2] };
}

// Zero-based indices of one face corner, with negative values for a part that is absent. Corners
// share a vertex only when all three are equal, so one position used with two texture coordinates
// becomes two vertices.
struct CornerKey {
    std::int64_t position;
    std::int64_t normal;
    std::int64_t texture;
    bool operator==(const CornerKey&) const = default;
};

// Each part is mixed into the running hash, so the same numbers in different roles normally hash
// differently. Negative indices wrap to large unsigned values, which is well defined, and a
// collision only costs time because equality decides.
struct CornerKeyHash {
    std::size_t operator()(const CornerKey& k) const noexcept
    {
        std::uint64_t h = static_cast<std::uint64_t>(k.position) * 0x9e3779b97f4a7c15ull;
        h ^= static_cast<std::uint64_t>(k.normal) + 0x7f4a7c159e3779b9ull + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(k.texture) + 0x94d049bb133111ebull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

// Gathers the file's geometry in two stages. The loader appends to the public arrays as lines
// arrive; readFace turns each corner into an index into the parallel unified arrays and stores
// triangles of such indices; build then copies the used corners into a mesh. Faces resolve against
// what has been read so far, so lines must be handled in file order and build called last.
class Reader {
public:
    void readFace(const std::vector<std::string_view>& tokens, std::size_t lineNumber)
    {
        corners_.clear();
        // Every corner is parsed and resolved before a triangle is stored, so a face with a bad
        // corner throws without adding any.
        for (std::size_t i = 1; i < tokens.size(); ++i)
            corners_.push_back(unify(parseCorner(tokens[i], lineNumber), lineNumber));
        if (corners_.size() == 3) {
            triangles_.insert(triangles_.end(), { corners_[0], corners_[1], corners_[2] });
        } else if (corners_.size() == 4) {
            // A quad a b c d is cut along its a-c diagonal into a b c and c d a, which keeps the
            // winding of the original face in both halves.
            triangles_.insert(triangles_.end(), { corners_[0], corners_[1], corners_[2] });
            triangles_.insert(triangles_.end(), { corners_[2], corners_[3], corners_[0] });
        }
    }

    std::shared_ptr<engine::Mesh> build()
    {
        // Only corners that a triangle uses become mesh vertices, in order of first use.
        constexpr std::uint32_t unset = std::numeric_limits<std::uint32_t>::max();
        // Maps a unified index to its mesh index. If the first triangle is 5, 3, 4, those corners
        // become mesh vertices 0, 1 and 2, and later uses of 5 give 0 again.
        std::vector<std::uint32_t> meshIndex(unifiedPositions_.size(), unset);
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint32_t> indices;
        indices.reserve(triangles_.size());
        for (const std::uint32_t unified : triangles_) {
            if (meshIndex[unified] == unset) {
                // The index is the size before the three pushes; positions, normals and texture
                // coordinates grow together so that one index fits all of them.
                meshIndex[unified] = static_cast<std::uint32_t>(positions.size());
                positions.push_back(unifiedPositions_[unified]);
                normals.push_back(unifiedNormals_[unified]);
                uvs.push_back(unifiedUVs_[unified]);
            }
            indices.push_back(meshIndex[unified]);
        }
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->setPositions(std::move(positions));
        mesh->setNormals(std::move(normals));
        mesh->setUVs(std::move(uvs));
        mesh->setTriangles(std::move(indices));
        // Runs once positions and triangles are in place, since the recalculation works from them.
        // The file's normals still have an effect: corners with different normal indices remain
        // separate vertices.
        mesh->recalculateNormals();
        mesh->recalculateBounds();
        return mesh;
    }

    // Values in file order, appended by the loader; face indices are checked against their current
    // sizes.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;

private:
    // A written index of 0 also becomes -1, so it counts as absent for a normal or texture
    // coordinate and is refused for a position.
    static constexpr std::int64_t none = -1;

    // Converts the file's one-based number to a zero-based index: "5" gives 4 and "-1" gives -2.
    // An empty part, as in "7/", is refused.
    static std::int64_t wholeNumber(std::string_view part, std::size_t lineNumber)
    {
        std::int64_t value = 0;
        if (!parseInt(part, value))
            fail(lineNumber, "face index is not a whole number: ", part);
        return value - 1;
    }

    // Accepts "7", "7/2", "7//5" and "7/2/5". The last gives position 6, texture 1 and normal 4; a
    // part that is not written stays none.
    static CornerKey parseCorner(std::string_view corner, std::size_t lineNumber)
    {
        CornerKey key { 0, none, none };
        // Looked for first, because splitting "7//5" at single slashes would leave an empty
        // texture part, which wholeNumber refuses.
        const std::size_t doubleSlash = corner.find("//");
        if (doubleSlash != std::string_view::npos) {
            key.position = wholeNumber(corner.substr(0, doubleSlash), lineNumber);
            key.normal = wholeNumber(corner.substr(doubleSlash + 2), lineNumber);
            return key;
        }
        const std::size_t first = corner.find('/');
        if (first == std::string_view::npos) {
            key.position = wholeNumber(corner, lineNumber);
            return key;
        }
        const std::size_t second = corner.find('/', first + 1);
        key.position = wholeNumber(corner.substr(0, first), lineNumber);
        if (second == std::string_view::npos) {
            key.texture = wholeNumber(corner.substr(first + 1), lineNumber);
            return key;
        }
        key.texture = wholeNumber(corner.substr(first + 1, second - first - 1), lineNumber);
        if (corner.find('/', second + 1) == std::string_view::npos)
            key.normal = wholeNumber(corner.substr(second + 1), lineNumber);
        // With more than two slashes only the position and texture parts count.
        return key;
    }

    // Returns the index for a corner, adding an entry the first time its key appears. Values are
    // copied at that moment, so later definitions do not change an existing entry.
    std::uint32_t unify(const CornerKey& key, std::size_t lineNumber)
    {
        const auto found = unified_.find(key);
        if (found != unified_.end())
            return found->second;
        // Only the position is mandatory. Adding 1 restores the number as written in the file for
        // the message.
        if (key.position < 0 || key.position >= static_cast<std::int64_t>(positions.size()))
            fail(lineNumber, "position index ", std::to_string(key.position + 1), " is not defined above");
        const auto index = static_cast<std::uint32_t>(unifiedPositions_.size());
        unifiedPositions_.push_back(positions[static_cast<std::size_t>(key.position)]);
        // A normal or texture index that is absent or out of range gives zeros instead of an
        // error, which keeps the three arrays the same length.
        const bool hasNormal = key.normal >= 0 && key.normal < static_cast<std::int64_t>(normals.size());
        unifiedNormals_.push_back(
            hasNormal ? normals[static_cast<std::size_t>(key.normal)] : glm::vec3(0.0f));
        const bool hasUV = key.texture >= 0 && key.texture < static_cast<std::int64_t>(uvs.size());
        unifiedUVs_.push_back(hasUV ? uvs[static_cast<std::size_t>(key.texture)] : glm::vec2(0.0f));
        unified_.emplace(key, index);
        return index;
    }

    std::unordered_map<CornerKey, std::uint32_t, CornerKeyHash> unified_;
    std::vector<glm::vec3> unifiedPositions_;
    std::vector<glm::vec3> unifiedNormals_;
    std::vector<glm::vec2> unifiedUVs_;
    // Holds unified indices, three per triangle; build translates them to mesh indices.
    std::vector<std::uint32_t> triangles_;
    std::vector<std::uint32_t> corners_;
};

} // namespace

std::shared_ptr<engine::Mesh> OBJLoader::LoadOBJFile(std::span<const std::uint8_t> lData)
{
    // Must outlive the loop and stay unchanged: the line and all tokens are views into it.
    const std::string text = decodeText(lData);
    Reader reader;
    std::vector<std::string_view> tokens;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A line ends at CR, LF or CR LF.
        std::size_t end = text.find_first_of("\r\n", pos);
        // The last line may lack a line ending.
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + pos, end - pos);
        pos = end;
        if (pos < text.size())
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        // Counted before the skips below, so blank and comment lines are included and error
        // messages match the line in the file.
        ++lineNumber;

        if (line.empty() || line.front() == '#')
            continue;
        splitTokens(trim(line), tokens);
        if (tokens.empty())
            continue;
        const std::string_view keyword = tokens.front();
        if (keyword == "v") {
            reader.positions.push_back(readVector(tokens, lineNumber));
        } else if (keyword == "vn") {
            reader.normals.push_back(readVector(tokens, lineNumber));
        } else if (keyword == "vt") {
            // A third texture component must be a number when present, but it is not kept.
            const glm::vec3 v = readVector(tokens, lineNumber);
            reader.uvs.emplace_back(v.x, v.y);
        } else if (keyword == "f") {
            reader.readFace(tokens, lineNumber);
        }
        // "g" and "o" are accepted without effect; "mtllib", "usemtl", "s", "l" and every
        // other keyword are skipped.
    }
    return reader.build();
}
