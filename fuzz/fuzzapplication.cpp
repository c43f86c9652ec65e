/*
 * Creates the application on the scratch folder and silent messages; m_dir and m_ui are declared
 * first, so they already exist here.
 */
#include "fuzzapplication.h"

FuzzApplication::FuzzApplication()
    : m_app(std::make_unique<CCorvelMarqueeApp>(AppEnvironment::InScratchFolder(m_dir.path()), m_ui))
{
}
