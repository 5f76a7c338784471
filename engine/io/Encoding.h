#pragma once
// Text encodings of files: reading with byte-order-mark detection, writing UTF-8.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/String.h"

namespace Engine {

enum class TextEncoding { UTF8, UTF16LE, UTF16BE, UTF32LE, UTF32BE };

struct Encoding {
    // The encoding a byte-order mark names, and the mark's length in bytes:
    // EF BB BF UTF-8, FF FE UTF-16 LE (FF FE 00 00 UTF-32 LE), FE FF UTF-16 BE,
    // 00 00 FE FF UTF-32 BE. Without a mark: UTF-8 and length 0.
    static TextEncoding DetectByteOrderMark(std::span<const uint8_t> bytes, std::size_t& markLength);
    // The text of file bytes: the mark's encoding (the mark dropped), UTF-8 when
    // there is none. Invalid sequences read as U+FFFD, as the runtime's decoders do.
    static String DecodeText(std::span<const uint8_t> bytes);
    static String Decode(std::span<const uint8_t> bytes, TextEncoding encoding);
    // The bytes of the text in an encoding, with its mark when asked (a lone
    // surrogate is written as U+FFFD).
    static std::vector<uint8_t> Encode(const String& text, TextEncoding encoding, bool withByteOrderMark = false);
};

} // namespace Engine
