#pragma once
// Symbol visibility of the KwVisualStyle shared library.
#include <QtCore/qglobal.h>

#if defined(KWVISUALSTYLE_LIBRARY)
#define KWVISUALSTYLE_EXPORT Q_DECL_EXPORT
#else
#define KWVISUALSTYLE_EXPORT Q_DECL_IMPORT
#endif
