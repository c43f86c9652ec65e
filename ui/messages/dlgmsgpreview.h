#pragma once

#include <QDialog>
#include <QStandardItemModel>
#include <QTimer>
#include <memory>

#include "messages/bzmsg.h"
#include "messages/previewsamplevalues.h"
#include "ui/messages/msgpreviewlogic.h"

class CCorvelMarqueeApp;
class CLedPane;
class QScrollBar;

namespace Ui {
class CDlgMsgPreview;
}

// Shows a message as the sign would: each text block dot by dot in the sign's
// LED fonts, on a simulated sign of a chosen size, scrolling and blinking.
// Works on a copy of the message and changes nothing.
class CDlgMsgPreview final : public QDialog {
    Q_OBJECT

public:
    struct Timing {
        int blinkOnTenths = 5;
        int blinkOffTenths = 5;
    };

    CDlgMsgPreview(const CBZMsg& message, const CTagDatabase& tags, const QString& modelName, Timing timing,
                   QWidget* parent = nullptr);
    ~CDlgMsgPreview() override;

    CMsgPreviewLogic& Logic() { return m_logic; }
    // The copy shown, its blocks carrying the layout the panes draw.
    const CBZMsg& Message() const { return m_message; }
    CLedPane& ActivePane() const;
    CLedPane& InactivePane() const;
    QScrollBar& ActiveVerticalBar() const;
    QScrollBar& ActiveHorizontalBar() const;
    bool InactiveShown() const;
    QString FitNote() const;
    QStandardItemModel& SampleModel() { return m_samples; }
    int ActiveScrollPeriod() const { return m_activeScroll.interval(); }
    int InactiveScrollPeriod() const { return m_inactiveScroll.interval(); }
    int BlinkOnPeriod() const { return m_blinkOn.interval(); }
    int BlinkOffPeriod() const { return m_blinkOff.interval(); }

    // The combos as the user would change them.
    void ChoosePreset(int entry);
    void ChooseCustom(int widthSticks, int heightSticks);
    // The time the clock commands show; the current time unless set.
    void SetMoment(const QDateTime& moment);

private:
    struct PaneParts {
        CLedPane* pane;
        QScrollBar* vertical;
        QScrollBar* horizontal;
        QTimer* timer;
        const CBZMsgProp* block;
    };

    void FillChoices();
    void FillSamples();
    void OnSampleChanged(QStandardItem* item);
    void OnWidthChanged(int index);
    void OnHeightChanged(int index);
    void OnCustomToggled(bool on);
    void Relayout();
    void ApplySign();
    void StartTimers();
    void OnBlinkTimer(bool turnOn);

    std::unique_ptr<Ui::CDlgMsgPreview> m_ui;
    CBZMsg m_message;
    CPreviewSampleValues m_values;
    CMsgPreviewLogic m_logic;
    Timing m_timing;
    QStandardItemModel m_samples;
    std::vector<CPreviewSampleValues::EmbeddedTag> m_embedded;
    LedBlockLayout m_activeLayout;
    LedBlockLayout m_inactiveLayout;
    QTimer m_activeScroll;
    QTimer m_inactiveScroll;
    QTimer m_blinkOn;
    QTimer m_blinkOff;
    QTimer m_clock;
    bool m_momentFixed = false;
    QSize m_paneSize;
    bool m_updatingCombos = false;
};

// Opens the preview of message number (a power-up message when powerUp) of the
// open project. Nothing happens when there is no such message.
void ShowMessagePreview(CCorvelMarqueeApp& app, QWidget* parent, int number, bool powerUp);
