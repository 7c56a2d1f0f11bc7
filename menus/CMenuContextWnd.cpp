// CMenuContextWnd.cpp: the hidden owner of popup menus whose items keep their states.
#include "CMenuContextWnd.h"

BEGIN_MESSAGE_MAP(CMenuContextWnd, CWnd)
END_MESSAGE_MAP()
