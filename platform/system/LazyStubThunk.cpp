// LazyStubThunk.cpp: the common path of the stubs of lazily loaded libraries on their first call.
//
// A stub whose slot is still empty puts its symbol's index into r11 and jumps here. The thunk
// keeps every register that can carry an argument (rdi, rsi, rdx, rcx, r8, r9, rax with the
// vector count of a variadic call, r10, xmm0-xmm7), lets krd_lazy_resolve (written by the build
// with the tables) resolve the symbol, and jumps to the result with the caller's arguments and
// return address untouched, as if the caller had called the real function.

#if !defined(__x86_64__)
#error "The stubs of the lazily loaded libraries are written for x86-64 only"
#endif

extern "C" void* krd_lazy_resolve(unsigned index) noexcept;

asm(R"(
    .text
    .globl krd_lazy_resolve_thunk
    .hidden krd_lazy_resolve_thunk
    .type krd_lazy_resolve_thunk, @function
    .p2align 4
krd_lazy_resolve_thunk:
    .cfi_startproc
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movq %rsp, %rbp
    .cfi_def_cfa_register %rbp
    subq $192, %rsp
    movq %rdi, 0(%rsp)
    movq %rsi, 8(%rsp)
    movq %rdx, 16(%rsp)
    movq %rcx, 24(%rsp)
    movq %r8, 32(%rsp)
    movq %r9, 40(%rsp)
    movq %rax, 48(%rsp)
    movq %r10, 56(%rsp)
    movaps %xmm0, 64(%rsp)
    movaps %xmm1, 80(%rsp)
    movaps %xmm2, 96(%rsp)
    movaps %xmm3, 112(%rsp)
    movaps %xmm4, 128(%rsp)
    movaps %xmm5, 144(%rsp)
    movaps %xmm6, 160(%rsp)
    movaps %xmm7, 176(%rsp)
    movl %r11d, %edi
    call krd_lazy_resolve
    movq %rax, %r11
    movq 0(%rsp), %rdi
    movq 8(%rsp), %rsi
    movq 16(%rsp), %rdx
    movq 24(%rsp), %rcx
    movq 32(%rsp), %r8
    movq 40(%rsp), %r9
    movq 48(%rsp), %rax
    movq 56(%rsp), %r10
    movaps 64(%rsp), %xmm0
    movaps 80(%rsp), %xmm1
    movaps 96(%rsp), %xmm2
    movaps 112(%rsp), %xmm3
    movaps 128(%rsp), %xmm4
    movaps 144(%rsp), %xmm5
    movaps 160(%rsp), %xmm6
    movaps 176(%rsp), %xmm7
    leave
    .cfi_def_cfa %rsp, 8
    jmp *%r11
    .cfi_endproc
    .size krd_lazy_resolve_thunk, .-krd_lazy_resolve_thunk
)");
