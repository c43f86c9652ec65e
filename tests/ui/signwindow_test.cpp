// The simulator's sign window: the tag panel sets values on the sign, and a
// sign wider than the screen leaves the panel on it.
#include <QScreen>
#include <QTableView>
#include <gtest/gtest.h>

#include "tags/fixedplcdriverhost.h"
#include "tags/tagdatabase.h"
#include "tags/tagimage.h"
#include "tools/vellix-sim/signtagmodel.h"
#include "tools/vellix-sim/signwindow.h"
#include "tools/vellix-sim/simmarquee.h"
#include "tools/vellix-sim/virtualsign.h"

namespace {

// Tag indexes used both when the database is built and when values are read back from the sign
// with Tags().Value(index), so each constant ties a model row to its stored value.
constexpr quint16 kLevel = 1;
constexpr quint16 kAlarm = 2;

// Builds an internal tag record from only an index, a name and a data type; every other CTagList
// field keeps its default.
CTagList Internal(quint16 index, const char* name, TAG_DATA_TYPE type)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.dataType = type;
    return tag;
}

// Packs the two tags into database packets and appends each one to program.tagDatabase. If packing
// yields no value, value_or leaves the database empty, and the row-count assertion in the first
// test then fails.
SimState ProgramWithTags()
{
    CTagDatabase tags;
    tags.Append(Internal(kLevel, "LEVEL", UNSIGNED_INT_16));
    tags.Append(Internal(kAlarm, "ALARM", DISCRETE));
    CFixedPlcDriverHost noPlc({0, 0}, 0);
    SimState state;
    for (const QByteArray& packet : CTagImage::BuildTagDatabasePackets(tags, noPlc).value_or(std::vector<QByteArray>{}))
        state.program.tagDatabase += packet;
    return state;
}

// Linear search of the name column, returning -1 when no row matches; the tests assert a row is
// non-negative before using it, so they never depend on row order.
int RowOf(const CSignTagModel& model, const QString& name)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row, CSignTagModel::kName), Qt::DisplayRole).toString() == name)
            return row;
    return -1;
}

}  // namespace

TEST(SignTagModel, AValueTypedIntoTheListIsSetOnTheSign)
{
    CSimMarquee marquee(ProgramWithTags());
    CVirtualSign sign(marquee, {});
    CSignTagModel model(sign);
    ASSERT_EQ(model.rowCount(), 2);
    const int level = RowOf(model, QStringLiteral("LEVEL"));
    const int alarm = RowOf(model, QStringLiteral("ALARM"));
    ASSERT_GE(level, 0);
    ASSERT_GE(alarm, 0);
    EXPECT_FALSE(model.flags(model.index(level, CSignTagModel::kName)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(level, CSignTagModel::kValue)).testFlag(Qt::ItemIsEditable));

    // The typed text is parsed into the tag's value; for LEVEL the whole part is read back from
    // the sign, and the list then displays the stored value.
    EXPECT_TRUE(model.setData(model.index(level, CSignTagModel::kValue), QStringLiteral("42"), Qt::EditRole));
    EXPECT_EQ(sign.Tags().Value(kLevel).whole, 42);
    EXPECT_EQ(model.data(model.index(level, CSignTagModel::kValue), Qt::DisplayRole).toString(), QStringLiteral("42"));
    EXPECT_TRUE(model.setData(model.index(alarm, CSignTagModel::kValue), QStringLiteral("on"), Qt::EditRole));
    // A discrete tag accepts lower-case "on" but displays it as "ON".
    EXPECT_EQ(model.data(model.index(alarm, CSignTagModel::kValue), Qt::DisplayRole).toString(), QStringLiteral("ON"));

    // A text that is no value of the tag leaves it as it was.
    EXPECT_FALSE(model.setData(model.index(level, CSignTagModel::kValue), QStringLiteral("lots"), Qt::EditRole));
    EXPECT_EQ(sign.Tags().Value(kLevel).whole, 42);
}

TEST(SignWindow, ASignWiderThanTheScreenScrollsSoTheTagPanelStaysOnIt)
{
    CSimMarquee marquee(ProgramWithTags());
    struct Case {
        LedGeometry geometry;
        bool fitsWhole;
    };
    // With 20 columns the whole sign fits beside the panel; with 320 it does not, so the face must
    // scroll while the panel stays on screen.
    for (const Case& c : {Case{{4, 20}, true}, Case{{8, 320}, false}}) {
        SCOPED_TRACE(c.geometry.columns);
        CVirtualSign sign(marquee, c.geometry);
        CSignWindow window(sign);
        window.adjustSize();
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_LE(window.width(), screen.width());
        const QTableView* tags = window.findChild<QTableView*>();
        ASSERT_NE(tags, nullptr);
        EXPECT_LE(tags->mapTo(&window, QPoint(tags->width(), 0)).x(), screen.width());
        // A sign that fits is shown whole, without a scroll bar.
        const int faceWidth = c.geometry.columns * 6 * LedPixels::kPixelsPerLed;
        EXPECT_EQ(tags->mapTo(&window, QPoint(0, 0)).x() > faceWidth, c.fitsWhole);
    }
}
