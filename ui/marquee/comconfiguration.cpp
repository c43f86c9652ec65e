/*
 * Shows the connection dialog modally and returns true only if it was accepted.
 */
#include "ui/marquee/comconfiguration.h"

#include "ui/marquee/selectethcom.h"

bool RunComConfiguration(CCorvelMarqueeApp& app, QWidget* parent)
{
    CSelectEthCom dialog(app, parent);
    return dialog.exec() == QDialog::Accepted;
}
