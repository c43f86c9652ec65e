// Build step: compiles the LED font text files into the byte tables the
// renderer draws from. Arguments: the output .cpp, then size0.txt to size4.txt
// in size order. Any fault in a font file stops the build with its line.
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstCharacter = 33;
constexpr int kLastCharacter = 126;
constexpr int kGlyphCount = kLastCharacter - kFirstCharacter + 1;
constexpr int kTileColumns = 6;
constexpr int kTileRows = 7;

struct Size {
    int columns;
    int rows;
};
// The LED matrix of a glyph for size '0' to '4'.
constexpr std::array<Size, 5> kSizes{{{6, 7}, {12, 14}, {18, 21}, {24, 28}, {12, 28}}};

struct Failure {
    std::string text;
};

[[noreturn]] void Fail(const std::string& path, int line, const std::string& text)
{
    throw Failure{path + ":" + std::to_string(line) + ": " + text};
}

// One font file as tiles: column of tiles by column of tiles, 7 row bytes
// each, bit 5 the leftmost LED.
std::vector<unsigned char> ReadFont(const std::string& path, int sizeIndex)
{
    std::ifstream in(path);
    if (!in)
        Fail(path, 0, "cannot be read");
    const Size size = kSizes[std::size_t(sizeIndex)];
    std::vector<std::vector<std::string>> glyphs(kGlyphCount);
    std::string text;
    int lineNumber = 0;
    bool headerSeen = false;
    int current = -1;
    while (std::getline(in, text)) {
        ++lineNumber;
        // Glyph rows hold only '#' and '.'; any other line starting with '#' is a comment.
        if (text.empty() || (text[0] == '#' && text.find_first_not_of("#.") != std::string::npos))
            continue;
        std::istringstream words(text);
        std::string word;
        words >> word;
        if (word == "size") {
            std::string code;
            int columns = 0, rows = 0;
            words >> code >> columns >> rows;
            if (code != std::to_string(sizeIndex) || columns != size.columns || rows != size.rows)
                Fail(path, lineNumber, "size line does not match the file's size");
            headerSeen = true;
        } else if (word == "char") {
            int character = 0;
            words >> character;
            if (!headerSeen || character < kFirstCharacter || character > kLastCharacter)
                Fail(path, lineNumber, "character outside 33 to 126, or before the size line");
            current = character - kFirstCharacter;
            if (!glyphs[std::size_t(current)].empty())
                Fail(path, lineNumber, "character given twice");
        } else {
            if (current < 0 || int(text.size()) != size.columns || text.find_first_not_of("#.") != std::string::npos)
                Fail(path, lineNumber, "glyph row must be " + std::to_string(size.columns) + " of '#' and '.'");
            auto& rows = glyphs[std::size_t(current)];
            if (int(rows.size()) == size.rows)
                Fail(path, lineNumber, "glyph has too many rows");
            rows.push_back(text);
        }
    }
    std::vector<unsigned char> table;
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        const auto& rows = glyphs[std::size_t(glyph)];
        if (int(rows.size()) != size.rows)
            Fail(path, lineNumber, "character " + std::to_string(glyph + kFirstCharacter) + " is missing or short");
        for (int tileColumn = 0; tileColumn < size.columns / kTileColumns; ++tileColumn)
            for (int tileRow = 0; tileRow < size.rows / kTileRows; ++tileRow)
                for (int row = 0; row < kTileRows; ++row) {
                    unsigned char bits = 0;
                    for (int bit = 0; bit < kTileColumns; ++bit)
                        if (rows[std::size_t(tileRow * kTileRows + row)][std::size_t(tileColumn * kTileColumns + bit)] == '#')
                            bits |= static_cast<unsigned char>(0x20 >> bit);
                    table.push_back(bits);
                }
    }
    return table;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 + int(kSizes.size())) {
        std::fprintf(stderr, "usage: ledfontgen OUT.cpp size0.txt ... size4.txt\n");
        return 2;
    }
    try {
        std::ostringstream out;
        out << "// Generated from messages/fonts/*.txt by ledfontgen; edit the font files, not this.\n"
               "#include \"messages/ledfonttables.h\"\n\n"
               "const std::array<std::uint8_t, kLedFontTableBytes> kLedFontTables{{\n";
        std::size_t total = 0;
        for (int size = 0; size < int(kSizes.size()); ++size) {
            const std::vector<unsigned char> table = ReadFont(argv[2 + size], size);
            out << "    // size '" << size << "'\n";
            for (std::size_t i = 0; i < table.size(); ++i)
                out << (i % 16 == 0 ? "    " : "") << int(table[i]) << (i % 16 == 15 || i + 1 == table.size() ? ",\n" : ", ");
            total += table.size();
        }
        out << "}};\n";
        if (total != 25004)
            throw Failure{"tables hold " + std::to_string(total) + " bytes, not 25004"};
        std::ofstream file(argv[1], std::ios::trunc);
        file << out.str();
        if (!file.flush())
            throw Failure{std::string(argv[1]) + ": cannot be written"};
    } catch (const Failure& failure) {
        std::fprintf(stderr, "ledfontgen: %s\n", failure.text.c_str());
        return 1;
    }
    return 0;
}
