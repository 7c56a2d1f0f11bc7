// app.h: the application base of the family's programs: start-up and shutdown order, hook
// lists, the printer name, the looks, the tooltip and the small process-wide services.
#pragma once

#include <krd/core/app/ApplicationLook.h>
#include <krd/core/app/CZUVAzuzBaseWinApp.h>
