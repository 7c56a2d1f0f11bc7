// ResourceManagerKRD.cpp: the library's own resource manager, fed by its entry notification.
#include <krd/platform/base/detail/InitOrder.h>
#include <krd/resources/CResourceManager.h>

KRD_EXPORTED_OBJECT CDirekteUebersetzungResourceManager ResourceManagerKRD;
