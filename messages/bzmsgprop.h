#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// One text block of a message: its text body (in the marquee's byte encoding)
// and the display properties that the attribute header in front of the body
// carries. A value class: the editor, the preview and the import work on copies.
class CBZMsgProp {
public:
    // The preview's layout of the body; computed by the preview, never stored.
    struct CHAR_PROP {
        std::uint8_t character = ' ';
        char size = '0';
        char colour = '1';
        bool blinks = false;
    };
    struct LINE_PROP {
        int firstChar = 0;  // index into the character array
        int charCount = 0;
        int width = 0;  // in units of the smallest character
        int height = 0;
    };
    struct LINE1_PROP {
        int scrollColumn = 0;
        int scrollRow = 0;
    };

    // The three choices the editor offers for scrolling.
    enum class ScrollMode { NO_SCROLL, SCROLL_LEFT, SCROLL_UP };

    static constexpr int kMinLine = 1;
    static constexpr int kMaxLine = 8;
    static constexpr int kMinScrollRate = 1;
    static constexpr int kMaxScrollRate = 99;
    static constexpr int kNoScrollFlagCount = 4;
    static constexpr int kFrameCommandLength = 6;

    CBZMsgProp() = default;
    CBZMsgProp(const CBZMsgProp&) = default;
    CBZMsgProp(CBZMsgProp&&) = default;
    CBZMsgProp& operator=(const CBZMsgProp&) = default;
    CBZMsgProp& operator=(CBZMsgProp&&) = default;
    virtual ~CBZMsgProp() = default;

    // Compares what a message stores: the preview layout and the error text do not count.
    bool operator==(const CBZMsgProp& other) const;

    // --- Text body -------------------------------------------------------
    const QByteArray& Text() const { return m_text; }
    void SetText(const QByteArray& body) { m_text = body; }
    int TextLength() const { return int(m_text.size()); }

    // --- Display properties ----------------------------------------------
    // index 0 to 3 for no-scroll flags 1 to 4; others read false and are ignored
    bool NoScrollFlag(int index) const;
    void SetNoScrollFlag(int index, bool on);

    bool AlternateHeader() const { return m_alternateHeader; }
    void SetAlternateHeader(bool on) { m_alternateHeader = on; }
    bool AlternateClearDisplay() const { return m_alternateClearDisplay; }
    void SetAlternateClearDisplay(bool on) { m_alternateClearDisplay = on; }

    bool EnableScrolling() const { return m_enableScrolling; }
    void SetEnableScrolling(bool on) { m_enableScrolling = on; }
    bool ScrollLeft() const { return m_scrollLeft; }
    void SetScrollLeft(bool on) { m_scrollLeft = on; }
    // The negation of scroll left, as the export writes it.
    bool ScrollUpwards() const { return !m_scrollLeft; }
    ScrollMode Mode() const;
    // NO_SCROLL keeps the direction, so that switching scrolling back on restores it.
    void SetMode(ScrollMode mode);

    std::uint16_t ScrollBottomLine() const { return m_scrollBottomLine; }
    void SetScrollBottomLine(std::uint16_t line) { m_scrollBottomLine = line; }
    std::uint16_t ScrollTopLine() const { return m_scrollTopLine; }
    void SetScrollTopLine(std::uint16_t line) { m_scrollTopLine = line; }
    std::uint16_t ScrollLine() const { return m_scrollLine; }
    void SetScrollLine(std::uint16_t line) { m_scrollLine = line; }
    bool ScrollRepeats() const { return m_scrollRepeats; }
    void SetScrollRepeats(bool on) { m_scrollRepeats = on; }
    std::uint16_t ScrollRate() const { return m_scrollRate; }
    void SetScrollRate(std::uint16_t rate) { m_scrollRate = rate; }

    bool FirstByteFlagB5() const { return m_firstByteB5; }
    void SetFirstByteFlagB5(bool on) { m_firstByteB5 = on; }
    bool FirstByteFlagB3() const { return m_firstByteB3; }
    void SetFirstByteFlagB3(bool on) { m_firstByteB3 = on; }
    bool FirstByteFlagB2() const { return m_firstByteB2; }
    void SetFirstByteFlagB2(bool on) { m_firstByteB2 = on; }

    bool ClearDisplay() const { return m_clearDisplay; }
    void SetClearDisplay(bool on) { m_clearDisplay = on; }
    bool CenterMessage() const { return m_centerMessage; }
    void SetCenterMessage(bool on) { m_centerMessage = on; }
    bool Blinks() const { return m_blinks; }
    void SetBlinks(bool on) { m_blinks = on; }

    bool SecondByteFlagB7() const { return m_secondByteB7; }
    void SetSecondByteFlagB7(bool on) { m_secondByteB7 = on; }
    bool SecondByteFlagB3() const { return m_secondByteB3; }
    void SetSecondByteFlagB3(bool on) { m_secondByteB3 = on; }
    bool SecondByteFlagB2() const { return m_secondByteB2; }
    void SetSecondByteFlagB2(bool on) { m_secondByteB2 = on; }

    bool BlockDestinationPresent() const { return m_blockDestinationPresent; }
    void SetBlockDestinationPresent(bool on) { m_blockDestinationPresent = on; }
    std::uint16_t BlockUnitNumber() const { return m_blockUnitNumber; }
    void SetBlockUnitNumber(std::uint16_t unit) { m_blockUnitNumber = unit; }
    std::uint16_t BlockGroupNumber() const { return m_blockGroupNumber; }
    void SetBlockGroupNumber(std::uint16_t group) { m_blockGroupNumber = group; }

    bool IncludesFrameInfo() const { return m_includesFrameInfo; }
    void SetIncludesFrameInfo(bool on) { m_includesFrameInfo = on; }
    std::uint16_t FrameUpperRow() const { return m_frameUpperRow; }
    void SetFrameUpperRow(std::uint16_t row) { m_frameUpperRow = row; }
    std::uint16_t FrameLowerRow() const { return m_frameLowerRow; }
    void SetFrameLowerRow(std::uint16_t row) { m_frameLowerRow = row; }

    // --- Range tests -----------------------------------------------------
    // Each returns false and leaves the filled message in ErrorText().
    bool IsValidBottomLine(int line);
    bool IsValidTopLine(int line);
    bool IsValidScrollLine(int line);
    bool IsValidScrollRate(int rate);
    bool IsValidLineOrder(int topLine, int bottomLine);
    bool IsValidFrameRows(int upperRow, int lowerRow);
    // The tests that matter for the stored choice: lines and rate only while
    // scrolling (in its direction), frame rows only with frame info.
    bool Validate();
    const QString& ErrorText() const { return m_errorText; }

    // --- Setters from text (import) --------------------------------------
    // A decimal number that passes its range test is stored; otherwise nothing
    // changes and ErrorText() holds the message. The line order is left to
    // Validate(), as the columns arrive one by one.
    bool SetScrollBottomLineFromText(const QString& text);
    bool SetScrollTopLineFromText(const QString& text);
    bool SetScrollLineFromText(const QString& text);
    bool SetScrollRateFromText(const QString& text);
    // The one frame test relates both rows, so both come together.
    bool SetFrameRowsFromText(const QString& upperText, const QString& lowerText);

    // --- Attribute header ------------------------------------------------
    QByteArray BuildAttributeHeader() const;
    // The six bytes 27 'F' '0' '0'+upper '0' '0'+lower, whether or not the block includes them.
    QByteArray BuildFrameCommand() const;
    // Attribute header bytes, plus the frame command when the block includes it.
    int HeaderLength() const;
    // Header, frame command when included, body and its terminating 0: the
    // block of a message record. The caller passes the body in the form the
    // record needs (expanded for the marquee).
    QByteArray BuildTextBlock(const QByteArray& body) const;

    // Reads an attribute header from the start of bytes into the header's
    // fields (those it does not carry go back to their defaults). On success
    // used is its length; false, and nothing changed, when bytes end inside it.
    bool ParseAttributeHeader(std::span<const std::uint8_t> bytes, qsizetype& used);
    // A frame command at the start of bytes sets the frame rows; false, and
    // nothing changed, when bytes do not start with 27 'F' and six bytes.
    bool ParseFrameCommand(std::span<const std::uint8_t> bytes);
    // Reads one text block, exactly as long as its unit says: header, frame
    // command (looked for only when the record's flag says the block has one),
    // then the body up to the final 0 byte, stored as it is.
    bool ParseTextBlock(std::span<const std::uint8_t> block, bool includesFrameInfo);

    // --- Preview layout (not stored) ---------------------------------------
    const std::vector<LINE_PROP>& LineLayout() const { return m_lineLayout; }
    const std::vector<CHAR_PROP>& CharLayout() const { return m_charLayout; }
    const std::vector<LINE1_PROP>& ScrollLayout() const { return m_scrollLayout; }
    void SetLayout(std::vector<LINE_PROP> lines, std::vector<CHAR_PROP> chars, std::vector<LINE1_PROP> scroll);

private:
    void ResetHeaderFields();
    bool Fail(const QString& text);

    std::array<bool, kNoScrollFlagCount> m_noScrollFlags{};
    bool m_alternateHeader = false;
    bool m_alternateClearDisplay = false;
    bool m_enableScrolling = false;
    bool m_scrollLeft = true;
    std::uint16_t m_scrollBottomLine = 4;
    std::uint16_t m_scrollTopLine = 1;
    std::uint16_t m_scrollLine = 1;
    bool m_scrollRepeats = false;
    std::uint16_t m_scrollRate = 1;
    bool m_firstByteB5 = false;
    bool m_firstByteB3 = false;
    bool m_firstByteB2 = false;
    bool m_clearDisplay = false;
    bool m_centerMessage = false;
    bool m_blinks = false;
    bool m_secondByteB7 = false;
    bool m_secondByteB3 = false;
    bool m_secondByteB2 = false;
    bool m_blockDestinationPresent = false;
    std::uint16_t m_blockUnitNumber = 0;
    std::uint16_t m_blockGroupNumber = 0;
    bool m_includesFrameInfo = true;
    std::uint16_t m_frameUpperRow = 1;
    std::uint16_t m_frameLowerRow = 4;
    QByteArray m_text;

    std::vector<LINE_PROP> m_lineLayout;
    std::vector<CHAR_PROP> m_charLayout;
    std::vector<LINE1_PROP> m_scrollLayout;
    // The message of the last failed range test, for the caller to show.
    QString m_errorText;
};
