/* EmptyProgram.c: a program that does nothing, built once with and once without the library, so
   that the difference of their start times is the library's load. */
int main(void) {
    return 0;
}
