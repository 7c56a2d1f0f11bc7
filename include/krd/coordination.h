// coordination.h: program coordination: the instance registry, the object watch, the kinds of
// program change, the program-change monitoring window and the running programs.
#pragma once

#include <krd/coordination/CGlobalObjectUeberwachung.h>
#include <krd/coordination/CWarteAufAlleKRProgrammeBeenden.h>
#include <krd/coordination/InstanceRegistry.h>
#include <krd/coordination/LaufendeProgramme.h>
#include <krd/coordination/ProgrammAenderung.h>
#include <krd/coordination/ProgrammAenderungUeberwachung.h>
