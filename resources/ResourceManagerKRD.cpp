// ResourceManagerKRD.cpp: the library's own resource manager, fed by its entry notification.
#include <krd/resources/CResourceManager.h>

CDirekteUebersetzungResourceManager ResourceManagerKRD;
