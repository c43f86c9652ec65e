#pragma once

#include <QDialog>

#include "comm/marqueeinformation.h"

// "Marquee Information": the groups of what the marquee said about itself,
// each value in a read-only field that can be selected and copied.
class CMarqueeInformationDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CMarqueeInformationDlg(const MarqueeInformation& information, QWidget* parent = nullptr);
};
