#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "messages/ledrenderer.h"

class CVirtualSign;
class CSignTagModel;
class QLabel;
class QLineEdit;

// Draws the sign's face LED by LED.
class CSignFaceView final : public QWidget {
    Q_OBJECT
public:
    explicit CSignFaceView(CVirtualSign& sign, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void Repaint();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CVirtualSign& m_sign;
    LedPixels m_pixels;
};

// The virtual sign: its face, and beside it the tags and a field to set one
// by name. Real time drives the sign's simulated time.
class CSignWindow final : public QWidget {
    Q_OBJECT
public:
    explicit CSignWindow(CVirtualSign& sign, QWidget* parent = nullptr);

private:
    void Tick();
    void SetTag();

    CVirtualSign& m_sign;
    CSignFaceView* m_face = nullptr;
    CSignTagModel* m_model = nullptr;
    QLineEdit* m_tagName = nullptr;
    QLineEdit* m_tagValue = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_frames;
    QElapsedTimer m_clock;
    qint64 m_lastMs = 0;
};
