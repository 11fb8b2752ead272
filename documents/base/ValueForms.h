// Text forms of the values that documents, settings and commands carry, independent of any locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace documents {

// A colour with four float components; one that nothing sets is 0, 0, 0, 0.
struct Color {
    float r { 0 };
    float g { 0 };
    float b { 0 };
    float a { 0 };

    static constexpr Color white() { return { 1, 1, 1, 1 }; }
    static constexpr Color black() { return { 0, 0, 0, 1 }; }
    bool operator==(const Color&) const = default;
};

struct Vector2 {
    float x { 0 };
    float y { 0 };
    bool operator==(const Vector2&) const = default;
};

// A rotation quaternion; the default is the identity.
struct Quaternion {
    float x { 0 };
    float y { 0 };
    float z { 0 };
    float w { 1 };
    bool operator==(const Quaternion&) const = default;
};

// Writing. Every form is the one the server writes and reads:
// - integers: decimal digits, "-" before a negative value, nothing else;
// - floats: at most 7 significant digits, ties at the 8th digit rounded half away from zero,
//   no trailing zeros, "." as decimal point; exponent form ("1E-05", "1.234568E+07") when the
//   magnitude is below 0.0001 or needs more than 7 integer digits; "NaN", "Infinity", "-Infinity";
//   negative zero is written "0";
// - booleans: "True" / "False";
// - colours: "a;r;g;b"; 2-vectors: "x;y"; rotations: "w;x;y;z" (each part a float as above);
// - bytes: standard Base64 with "=" padding and no line breaks.
std::string formatInt(std::int32_t value);
std::string formatFloat(float value);
std::string formatBool(bool value);
std::string formatColor(const Color& value);
std::string formatVector2(const Vector2& value);
std::string formatRotation(const Quaternion& value);
std::string encodeBase64(std::span<const std::uint8_t> bytes);

// Allocation-free float writer for hot paths: writes at most kMaxFloatChars characters at
// `out` (no terminator) and returns the end of what it wrote.
inline constexpr std::size_t kMaxFloatChars = 16;
char* writeFloat(char* out, float value);
// Appends the float form of `value` to `out`.
void appendFloat(std::string& out, float value);

// Reading. Each parser returns nothing when the text does not have the form:
// - integers: optional white space around, an optional "+" or "-", decimal digits, within the
//   32-bit signed range ("007" reads 7; "4.0", "1,000", "4e2", "0x10" do not read);
// - floats: optional white space around, an optional sign, digits with an optional "." (digits on
//   either side or both), an optional exponent "e"/"E" with optional sign; "NaN", "Infinity" and
//   "-Infinity" exactly so spelled; a value too large for a float does not read, one too small
//   reads as zero;
// - booleans: "true" / "false" in any letter case with optional white space around;
// - colours, 2-vectors, rotations: split at ";" with empty pieces dropped, exactly 4 (2) pieces,
//   each a float; colour pieces are alpha, red, green, blue; rotation pieces w, x, y, z;
// - Base64: standard alphabet, white space ignored, "=" padding only at the end and a length that
//   is a multiple of four.
// White space is tab, LF, VT, FF, CR and space.
std::optional<std::int32_t> parseInt(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
std::optional<bool> parseBool(std::string_view text);
std::optional<Color> parseColor(std::string_view text);
std::optional<Vector2> parseVector2(std::string_view text);
std::optional<Quaternion> parseRotation(std::string_view text);
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

// Splits at `separator` and drops empty pieces, as every list reader does. The pieces point into
// `text`.
std::vector<std::string_view> splitDropEmpty(std::string_view text, char separator);

} // namespace documents
