/* Plain.c: a module without resources. */
__attribute__((visibility("default"))) int KrdPlainModuleValue(void) {
    return 7;
}
