// PNG files made by the tests themselves that are mostly something else.
#pragma once
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// A 1 x 1 PNG of `size` bytes: the rest is a private chunk of zeros that
// decoders pass over.
inline std::vector<uint8_t> PaddedPng(size_t size) {
    const uint32_t pixel = 0xFF336699u;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 1;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t length = 0;
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &length, 0, &pixel, 4, nullptr), 0);
    std::vector<uint8_t> png(length);
    EXPECT_NE(png_image_write_to_memory(&image, png.data(), &length, 0, &pixel, 4, nullptr), 0);
    png.resize(length);
    const std::vector<uint8_t> end(png.end() - 12, png.end());  // IEND
    png.resize(png.size() - 12);
    const size_t data = size - png.size() - end.size() - 12;
    const uint8_t head[8] = {uint8_t(data >> 24), uint8_t(data >> 16), uint8_t(data >> 8), uint8_t(data),
                             'p', 'r', 'V', 't'};
    png.insert(png.end(), head, head + 8);
    png.resize(png.size() + data, 0);
    const uLong crc = crc32(crc32(0, head + 4, 4), png.data() + png.size() - data, uInt(data));
    const uint8_t tail[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    png.insert(png.end(), tail, tail + 4);
    png.insert(png.end(), end.begin(), end.end());
    return png;
}
