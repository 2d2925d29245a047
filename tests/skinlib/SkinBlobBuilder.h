/*
 * Writes skin blobs in the byte layout the reader takes. seal puts a 16-byte header ahead of the
 * records: magic, version, record count, total length and a checksum of the body. Each record is a
 * two-byte tag, a four-byte length and its payload. Tests change version or extraCount, or edit
 * the body before seal, to spoil one header field or record.
 */
#pragma once
// Skin blobs written record by record, for the tests and the fuzz target of the blob reader.

#include "skinlib/SkinChecksum.h"
#include "skinlib/SkinFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

inline std::span<const unsigned char> bytesOf(const std::string& blob) {
    return {reinterpret_cast<const unsigned char*>(blob.data()), blob.size()};
}

// Little-endian: 0x1234 is written as 0x34 then 0x12.
inline void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

inline void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Writes blobs record by record, sealed with a correct header unless a case spoils it.
struct BlobBuilder {
    std::vector<std::pair<std::uint16_t, std::string>> records;
    int version = kSkinFormatVersion;
    // Added to the real record count, so a case can claim one record too many or too few.
    int extraCount = 0;

    BlobBuilder& add(SkinRecord tag, std::string payload) {
        records.emplace_back(static_cast<std::uint16_t>(tag), std::move(payload));
        return *this;
    }
    std::string body() const {
        std::string out;
        for (const auto& [tag, payload] : records) {
            put16(out, tag);
            put32(out, static_cast<std::uint32_t>(payload.size()));
            out += payload;
        }
        return out;
    }
    std::string sealed() const {
        return seal(body(), static_cast<int>(records.size()) + extraCount);
    }
    std::string seal(const std::string& body, int count) const {
        std::string out(reinterpret_cast<const char*>(kSkinMagic), 4);
        put16(out, static_cast<std::uint16_t>(version));
        put16(out, static_cast<std::uint16_t>(count));
        put32(out, static_cast<std::uint32_t>(kSkinHeaderSize + body.size()));
        put32(out, skinChecksum(bytesOf(body)));
        return out + body;
    }
};
