// What one picture may cost its decoder: a small file that asks for many passes over its pixels (a
// progressive JPEG of hundreds of legal scans, an interlaced PNG) is refused before its body is decoded,
// and the host's composed decoder sends each file to the format that knows it.

#include "engine/backends/jpeg/jpeg_decoder.hpp"
#include "engine/backends/stb/image_decoder.hpp"
#include "tests/support/fake_services.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <vector>

namespace snug {
namespace {

// Picks the scan script that jpeg() gives libjpeg. Baseline installs none, so the defaults stand
// and the file has a single scan.
enum class Scans { Baseline, Usual, EveryCoefficient };

// A JPEG written by libjpeg itself: baseline, the usual progressive script (ten scans in colour), or a
// legal script of one scan per AC coefficient and component after an interleaved DC scan (1 + 63 per
// component: 190 in colour).
std::vector<std::uint8_t> jpeg(int width, int height, int components, Scans scans) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    // Set before jpeg_create_compress, which may already report errors through it. The standard
    // handler ends the process on a fatal error, so jpeg() has no failure result to check.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    // Null and zero make jpeg_mem_dest allocate the buffer itself. Both variables hold the final
    // result only after jpeg_finish_compress.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // Needs in_color_space to be set already, and must come before any script is chosen because it
    // clears scan_info.
    jpeg_set_defaults(&c);
    // Declared outside the branches because the compressor keeps a bare pointer to its elements
    // until the file is finished.
    std::vector<jpeg_scan_info> script;
    if (scans == Scans::Usual) {
        jpeg_simple_progression(&c);
    } else if (scans == Scans::EveryCoefficient) {
        // Zeroed Ss and Se select the DC coefficient alone, and zeroed Ah and Al send it at full
        // precision in one go. A progressive DC scan may interleave components.
        jpeg_scan_info dc{};
        dc.comps_in_scan = components;
        for (int i = 0; i < components; ++i) {
            dc.component_index[i] = i;
        }
        script.push_back(dc);
        for (int component = 0; component < components; ++component) {
            // An AC scan may hold only one component, hence the outer loop. Ss equal to Se limits
            // each scan to one coefficient, so three components give 1 + 3 * 63 = 190 scans.
            for (int k = 1; k < 64; ++k) {
                jpeg_scan_info ac{};
                ac.comps_in_scan = 1;
                ac.component_index[0] = component;
                ac.Ss = k;
                ac.Se = k;
                script.push_back(ac);
            }
        }
        // Taken once the script is complete, since a later push_back could move the elements.
        c.scan_info = script.data();
        c.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width * components));
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = static_cast<JSAMPLE>((i * 7 + c.next_scanline * 3) & 0xFF);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    // Copied out before the free: the buffer came from malloc inside jpeg_mem_dest, and
    // jpeg_destroy_compress does not release it.
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    jpeg_destroy_compress(&c);
    return bytes;
}

// Builds a flat RGBA picture with every byte 200. With `interlaced` only the header flag changes:
// the pixel data stays in plain row order and the header's checksum is not renewed, so such a file
// suits a test that expects refusal, not one that decodes it.
std::vector<std::uint8_t> png(int width, int height, bool interlaced) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 200);
    std::vector<std::uint8_t> bytes;
    // stb may hand over the file in pieces, so each call appends to the vector passed as context.
    const auto append = [](void* into, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(into);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    stbi_write_png_to_func(append, &bytes, width, height, 4, pixels.data(), width * 4);
    if (interlaced) {
        // Skips the 8-byte signature, the chunk's 8 bytes of length and type, and 12 bytes of
        // header fields (width, height, depth, colour type, compression, filter), landing on byte
        // 28.
        bytes[8 + 8 + 12] = 1; // the header's interlace method: Adam7, seven passes over the pixels
    }
    return bytes;
}

TEST(PictureBudget, JpegScansAreCountedFromTheFile) {
    EXPECT_EQ(jpegScanCount(jpeg(16, 16, 3, Scans::Baseline)), 1);
    EXPECT_EQ(jpegScanCount(jpeg(16, 16, 3, Scans::Usual)), 10);
    EXPECT_EQ(jpegScanCount(jpeg(16, 16, 1, Scans::EveryCoefficient)), 64);
    EXPECT_EQ(jpegScanCount(jpeg(16, 16, 3, Scans::EveryCoefficient)), 190);
    // A file of another format has no scan count at all.
    EXPECT_FALSE(jpegScanCount(png(4, 4, false)));
}

TEST(PictureBudget, APictureOverTheBudgetIsRefusedAsSuchAndOneWithinDecodes) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        DecodeBudget budget;
        bool overBudget;
    };
    const DecodeBudget usual;
    // Limits are inclusive: 64 scans pass a limit of 64, and 64 * 64 = 4096 pixels pass a limit of
    // 4096. Ten scans of 64 * 48 make 30720 passes, just past 30000, and seven passes over 4096
    // pixels exceed six times 4096.
    const Case cases[] = {
        {"a baseline JPEG", jpeg(64, 48, 3, Scans::Baseline), usual, false},
        {"a JPEG of the usual ten scans", jpeg(64, 48, 3, Scans::Usual), usual, false},
        {"a JPEG of 190 legal scans", jpeg(64, 48, 3, Scans::EveryCoefficient), usual, true},
        {"64 scans past a scan limit of 32",
         jpeg(32, 32, 1, Scans::EveryCoefficient),
         {4096, 1u << 30, 32},
         true},
        {"64 scans within a scan limit of 64",
         jpeg(32, 32, 1, Scans::EveryCoefficient),
         {4096, 1u << 30, 64},
         false},
        {"ten scans of 64 x 48 past 30000 pixel passes",
         jpeg(64, 48, 3, Scans::Usual),
         {4096, 30000, 100},
         true},
        {"a JPEG wider than the budget", jpeg(80, 8, 3, Scans::Baseline), {64, 1u << 30, 100}, true},
        {"a PNG within 4096 pixel passes", png(64, 64, false), {4096, 4096, 100}, false},
        {"an interlaced PNG: seven passes", png(64, 64, true), {4096, 4096 * 6, 100}, true},
        {"a PNG wider than the budget", png(80, 8, false), {64, 1u << 30, 100}, true},
    };
    for (const Case& c : cases) {
        const TurboJpegDecoder jpegs(c.budget);
        const StbPngDecoder pngs(c.budget);
        // Both formats carry the case's budget, so the result does not depend on which one takes
        // the file.
        const CompositePictureDecoder pictures{&pngs, &jpegs};
        const DecodeResult result = pictures.decode(c.bytes);
        EXPECT_EQ(result.overBudget, c.overBudget) << c.what;
        // An image must be there exactly when the budget was kept, so a decode that fails for some
        // other reason fails the case too.
        EXPECT_EQ(result.image.has_value(), !c.overBudget) << c.what;
        // The expectations above do not stop the test, so a missing image must not be dereferenced
        // here.
        if (result.image) {
            EXPECT_EQ(result.image->rgba.size(),
                      static_cast<std::size_t>(result.image->width) * result.image->height * 4)
                << c.what;
        }
    }
}

TEST(PictureBudget, TheHeaderOfAPictureOverTheWorkBudgetStillGivesItsSize) {
    // So the picture can draw transparent at its size, as a broken body does.
    const auto bomb = jpeg(96, 64, 3, Scans::EveryCoefficient);
    const auto size = testing::pictureDecoder().probe(bomb);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 96);
    EXPECT_EQ(size->height, 64);
    // The same bytes that just gave a size are refused for decoding, so the refusal comes from the
    // scans and not from an unreadable header.
    EXPECT_TRUE(testing::pictureDecoder().decode(bomb).overBudget);
}

TEST(CompositePictureDecoder, EachFileGoesToTheFormatThatKnowsItAndUnknownBytesToNone) {
    const StbPngDecoder pngs;
    const TurboJpegDecoder jpegs;
    const CompositePictureDecoder both{&pngs, &jpegs};
    const CompositePictureDecoder pngOnly{&pngs}; // the page's, for now
    // The two widths differ, so a probed width of 5 or 7 tells which file was read.
    const auto aPng = png(5, 3, false);
    const auto aJpeg = jpeg(7, 2, 3, Scans::Baseline);
    EXPECT_EQ(both.probe(aPng)->width, 5);
    EXPECT_EQ(both.probe(aJpeg)->width, 7);
    EXPECT_TRUE(both.decode(aJpeg).image);
    EXPECT_FALSE(pngOnly.decode(aJpeg).image);
    EXPECT_FALSE(pngOnly.decode(aJpeg).overBudget) << "unknown, not over budget";
    EXPECT_FALSE(pngOnly.probe(aJpeg));
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(both.decode(text).image);
    EXPECT_FALSE(both.probe(text));
    // With an empty list even a valid PNG finds no taker.
    EXPECT_FALSE(CompositePictureDecoder{}.probe(aPng)) << "no formats: no pictures";
}

} // namespace
} // namespace snug
