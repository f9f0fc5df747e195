' PRINT USING of 64-bit integers keeps every digit, also with thousands
' separators, decimals, signs and the dollar and asterisk forms.
dim as ulongint u = 18446744073709551615ull
dim as longint l = 9007199254740993, n = -9007199254740993, z = 0
print using "##,###,###,###,###,###,###"; u
print using "#,###,###,###,###,###"; l
print using "######################.##"; l
print using "+#,###,###,###,###,###.#"; n
print using "$$#,###,###,###,###,###"; l
print using "**#,###,###,###,###,###-"; n
print using "#,###"; 1234567
print using ".##"; z
print using "##.##"; z + 3
print using "###."; z - 5
