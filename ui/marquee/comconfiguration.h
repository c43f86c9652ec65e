#pragma once

class CCorvelMarqueeApp;
class QWidget;

// Marquee > "COM Configuration...": the connection dialog over parent; true
// when the user closed it with a connection that could be made.
bool RunComConfiguration(CCorvelMarqueeApp& app, QWidget* parent);
