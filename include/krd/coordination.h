// coordination.h: program coordination: the instance registry, the object watch and the
// program-change monitoring window.
#pragma once

#include <krd/coordination/CGlobalObjectUeberwachung.h>
#include <krd/coordination/InstanceRegistry.h>
#include <krd/coordination/ProgrammAenderungUeberwachung.h>
