' Sorting: quicksort of pseudo-random integers
const N = 2000000
dim shared a(0 to N - 1) as long

sub qs(byval lo as long, byval hi as long)
    dim as long p, i, j, t
    while lo < hi
        p = a((lo + hi) \ 2) : i = lo : j = hi
        while i <= j
            while a(i) < p : i += 1 : wend
            while a(j) > p : j -= 1 : wend
            if i <= j then
                t = a(i) : a(i) = a(j) : a(j) = t
                i += 1 : j -= 1
            end if
        wend
        if j - lo < hi - i then
            qs(lo, j) : lo = i
        else
            qs(i, hi) : hi = j
        end if
    wend
end sub

dim as ulong seed
seed = 12345
dim as long i
for i = 0 to N - 1
    seed = seed * 1103515245 + 12345
    a(i) = seed shr 8
next
qs(0, N - 1)
dim as longint check
for i = 0 to N - 1 step 1000
    check += a(i) mod 1000
next
print check
