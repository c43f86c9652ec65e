/*
 * Tests CXmlByteScanner, a pull scanner that takes an XML document from a callback handing out
 * byte pieces and yields start, end, text, end-of-document and error tokens. Tokens() flattens a
 * document into comparable text, feeding it in pieces of a chosen size so that any token can be
 * split between pieces. The cases cover entity and character references, CDATA, comments, name
 * prefixes, refusal of document types and malformed input, ReadElementText joining nested text,
 * and a limit on nesting depth.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/xmlbytescanner.h"

namespace {

// Every token as text, the document fed in pieces of the given size.
QStringList Tokens(const QByteArray& document, qsizetype piece)
{
    qsizetype at = 0;
    // The callback hands out successive slices; once at reaches the end it returns an empty slice,
    // which the scanner meets as the end of input.
    CXmlByteScanner xml([&] {
        const QByteArray next = document.mid(at, piece);
        at += next.size();
        return next;
    });
    QStringList tokens;
    for (;;) {
        switch (xml.Next()) {
        case CXmlByteScanner::Token::StartElement:
            // Only attribute r is shown; a missing one prints empty, as for sheet.
            tokens << QStringLiteral("<%1 r=%2>").arg(QString::fromUtf8(xml.Name()), xml.Attribute("r"));
            break;
        case CXmlByteScanner::Token::EndElement:
            tokens << QStringLiteral("</%1>").arg(QString::fromUtf8(xml.Name()));
            break;
        case CXmlByteScanner::Token::Text:
            tokens << xml.Text();
            break;
        case CXmlByteScanner::Token::End:
            return tokens;
        // Scanning stops at the first error, so ERROR is always the last entry.
        case CXmlByteScanner::Token::Error:
            tokens << QStringLiteral("ERROR");
            return tokens;
        }
    }
}

TEST(XmlByteScanner, ReadsElementsAttributesAndTextHoweverThePiecesFall)
{
    // The declaration and comment yield no tokens, the x: prefix is dropped, '>' inside a quoted
    // value or comment ends neither, the empty element c gives a start and an end, references are
    // decoded and CDATA stays raw.
    const QByteArray document = R"(<?xml version="1.0"?><!-- a > comment --><x:sheet xmlns:x="ns"><row r="1" s='a>b'>)"
                                R"(<c r="A&amp;1"/>caf&#233; &lt;&#x41;&gt;<![CDATA[<raw & text>]]></row></x:sheet>)";
    const QStringList expected = {
        QStringLiteral("<sheet r=>"), QStringLiteral("<row r=1>"),  QStringLiteral("<c r=A&1>"),
        QStringLiteral("</c>"),       QStringLiteral("café <A>"),    QStringLiteral("<raw & text>"),
        QStringLiteral("</row>"),     QStringLiteral("</sheet>"),
    };
    // Pieces of 1 split every token; 4096 holds the whole document at once.
    for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(4096)})
        EXPECT_EQ(Tokens(document, piece), expected) << "pieces of " << piece;
}

TEST(XmlByteScanner, RefusesWhatIsNotPlainElementsAndText)
{
    const struct {
        const char* what;
        QByteArray document;
    } cases[] = {
        {"end tag that does not match", "<a><b></a></b>"},
        {"end tag without a start", "</a>"},
        {"document cut off inside a tag", "<a><b r=\"1"},
        {"document cut off inside an element", "<a><b>text"},
        {"a document type", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"},
        {"an unknown entity", "<a>&nbsp;</a>"},
        {"a character reference to nothing", "<a>&#0;</a>"},
        {"a surrogate", "<a>&#xD800;</a>"},
        {"a '<' inside a tag", "<a <b>></a>"},
        {"an empty name", "<>x</>"},
        {"an unterminated comment", "<a><!-- x</a>"},
    };
    for (const auto& c : cases) {
        // Pieces of 3 make the errors appear across piece boundaries as well.
        const QStringList tokens = Tokens(c.document, 3);
        ASSERT_FALSE(tokens.isEmpty()) << c.what;
        EXPECT_EQ(tokens.last(), QStringLiteral("ERROR")) << c.what << ": " << tokens.join(u'|').toStdString();
    }
}

TEST(XmlByteScanner, ReadsAnElementsWholeTextAndNestsDeepOnlySoFar)
{
    const QByteArray document = "<t>one <b>two</b> &amp; <![CDATA[three]]></t><u/>";
    qsizetype at = 0;
    CXmlByteScanner xml([&] {
        const QByteArray next = document.mid(at, 5);
        at += next.size();
        return next;
    });
    ASSERT_EQ(xml.Next(), CXmlByteScanner::Token::StartElement);
    QString text;
    // The text of t includes nested b and the CDATA; reading stops after t's end tag, so the next
    // token is u's start.
    ASSERT_TRUE(xml.ReadElementText(&text));
    EXPECT_EQ(text, QStringLiteral("one two & three"));
    EXPECT_EQ(xml.Next(), CXmlByteScanner::Token::StartElement);
    EXPECT_EQ(xml.Next(), CXmlByteScanner::Token::EndElement);
    EXPECT_EQ(xml.Name(), QByteArrayView("u"));
    EXPECT_EQ(xml.Next(), CXmlByteScanner::Token::End);

    QByteArray deep;
    // 300 nested open tags are more than the scanner allows, so it stops with an error instead of
    // nesting further.
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    EXPECT_EQ(Tokens(deep, 64).last(), QStringLiteral("ERROR"));
}

}  // namespace
