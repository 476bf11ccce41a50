// The pictures shipped for the first twenty levels decode at the board's size
// and carry detail everywhere, so that a player can tell every tile from every other.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The grid does not divide these sizes evenly: 975 / 6 and 1300 / 8 both give 162.5, so the cells
// come out 162 or 163 pixels long on each side.
constexpr int PictureWidth = 975;
constexpr int PictureHeight = 1300;
constexpr int GridCols = 6;
constexpr int GridRows = 8;
// A cell whose luminance varies less than this looks flat.
constexpr double MinCellStdDev = 12.0;
// Two cells whose coarse colour maps differ less than this (mean absolute difference on 0-255) look alike.
constexpr double MinCellDifference = 8.0;
// On cells of 162 or 163 pixels each bin averages a patch about 20 pixels square, which smooths
// out fine grain and keeps the layout of colours.
constexpr int Coarse = 8;  // each cell is compared as an 8 x 8 map of mean colours

// An empty error means rgb holds width * height * 3 bytes, rows packed without padding. With an
// error set, the pixels must not be used.
struct Picture {
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

Picture Decode(const std::filesystem::path& path) {
    Picture pic;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        pic.error = "cannot open " + path.string();
        return pic;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    tjhandle handle = tjInitDecompress();
    int subsampling = 0;
    int colorspace = 0;
    // The header is read first because the pixel buffer cannot be sized until width and height are
    // known. Zero means success.
    if (tjDecompressHeader3(handle, bytes.data(), bytes.size(), &pic.width, &pic.height, &subsampling,
                            &colorspace) != 0) {
        pic.error = tjGetErrorStr2(handle);
    } else {
        // The cast comes first so that the whole product is computed in size_t; a picture of 975 x
        // 1300 needs 3,802,500 bytes.
        pic.rgb.resize(static_cast<std::size_t>(pic.width) * pic.height * 3);
        // A pitch of 0 asks for rows of exactly width * 3 bytes, the layout that Cells indexes.
        if (tjDecompress2(handle, bytes.data(), bytes.size(), pic.rgb.data(), pic.width, 0, pic.height,
                          TJPF_RGB, 0) != 0) {
            pic.error = tjGetErrorStr2(handle);
        }
    }
    // Success and failure both end here. The error text has already been copied into pic.error, so
    // it outlives the handle.
    tjDestroy(handle);
    return pic;
}

struct Cell {
    double lumaStdDev = 0.0;
    std::vector<double> coarse;  // Coarse x Coarse mean colours, RGB
};

// Returns the cells row by row, so a cell's index is row * GridCols + col, which CellName undoes.
// Each cell must be at least Coarse pixels long on both sides, or a bin would stay empty and its
// mean would divide by zero.
std::vector<Cell> Cells(const Picture& pic) {
    std::vector<Cell> cells;
    for (int row = 0; row < GridRows; ++row) {
        for (int col = 0; col < GridCols; ++col) {
            // Multiplying before dividing makes one cell's end the next one's start, so no pixel
            // is lost or counted twice: columns 0 and 1 cover 0 to 161 and 162 to 324.
            const int x0 = col * pic.width / GridCols, x1 = (col + 1) * pic.width / GridCols;
            const int y0 = row * pic.height / GridRows, y1 = (row + 1) * pic.height / GridRows;
            Cell cell;
            cell.coarse.assign(Coarse * Coarse * 3, 0.0);
            std::vector<int> counts(Coarse * Coarse, 0);
            double sum = 0.0, sumSquares = 0.0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const unsigned char* p = &pic.rgb[(static_cast<std::size_t>(y) * pic.width + x) * 3];
                    const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                    sum += luma;
                    sumSquares += luma * luma;
                    // The integer division must truncate the bin row before it is multiplied by
                    // Coarse. In a 162 x 162 cell, offset y = 100, x = 161 gives row 800 / 162 = 4
                    // and column 1288 / 162 = 7, hence bin 39.
                    const int bin = (y - y0) * Coarse / (y1 - y0) * Coarse + (x - x0) * Coarse / (x1 - x0);
                    for (int c = 0; c < 3; ++c) cell.coarse[bin * 3 + c] += p[c];
                    ++counts[bin];
                }
            }
            const double n = static_cast<double>(x1 - x0) * (y1 - y0);
            // Variance is the mean of the squares less the square of the mean. For a uniform cell
            // rounding can push it just below zero, where the square root would be NaN.
            cell.lumaStdDev = std::sqrt(std::max(0.0, sumSquares / n - (sum / n) * (sum / n)));
            for (int bin = 0; bin < Coarse * Coarse; ++bin) {
                for (int c = 0; c < 3; ++c) cell.coarse[bin * 3 + c] /= counts[bin];
            }
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

// Averages over all 192 values of the two maps, which must be equally long. If half of the values
// differ by 16 and the rest agree, the result is 8.0, which does not exceed MinCellDifference.
double Difference(const Cell& a, const Cell& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.coarse.size(); ++i) sum += std::abs(a.coarse[i] - b.coarse[i]);
    return sum / static_cast<double>(a.coarse.size());
}

std::string CellName(std::size_t index) {
    return "cell (col " + std::to_string(index % GridCols) + ", row " + std::to_string(index / GridCols) +
           ")";
}

class ShippedPicture : public testing::TestWithParam<int> {
protected:
    static std::filesystem::path PathOf(int levelNumber) {
        return std::filesystem::path(QUILBEX_SOURCE_DIR) / "data" / "StreamingAssets" / "LocalLevelImg" /
               (std::to_string(levelNumber) + ".jpg");
    }
};

TEST_P(ShippedPicture, DecodesAtBoardSizeWithDetailEverywhere) {
    const Picture pic = Decode(PathOf(GetParam()));
    // These checks stop the test at once, because Cells would index a missing or wrongly sized
    // buffer.
    ASSERT_EQ(pic.error, "");
    ASSERT_EQ(pic.width, PictureWidth);
    ASSERT_EQ(pic.height, PictureHeight);

    const std::vector<Cell> cells = Cells(pic);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GT(cells[i].lumaStdDev, MinCellStdDev) << CellName(i) << " is flat";
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Starting at i + 1 compares each pair once and no cell with itself: 48 cells make 1128
        // pairs.
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            EXPECT_GT(Difference(cells[i], cells[j]), MinCellDifference)
                << CellName(i) << " looks like " << CellName(j);
        }
    }
}

// Level numbers 1 to 20: the pictures of the first twenty normal levels.
INSTANTIATE_TEST_SUITE_P(FirstTwentyLevels, ShippedPicture, testing::Range(1, 21),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
