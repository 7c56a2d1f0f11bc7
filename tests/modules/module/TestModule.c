/* TestModule.c: code of the test module: one exported function, and a start-up function that
   leaves a mark, so that tests see whether the module's code ran. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((visibility("default"))) int KrdTestModuleAnswer(void) {
    return 42;
}

__attribute__((constructor)) static void MarkStart(void) {
    const char* marker = getenv("KRD_TEST_MODULE_MARKER");
    if (marker == NULL)
        return;
    FILE* file = fopen(marker, "a");
    if (file != NULL) {
        fputs("started\n", file);
        fclose(file);
    }
}
