' A use after free inside the runtime library: its instrumented build reports it.
dim p as zstring ptr = allocate(16)
*p = "hello"
deallocate p
print *p
