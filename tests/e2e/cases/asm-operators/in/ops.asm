start:
loop: nop
main proc
BUFSIZE equ 100
X = 5
COUNT set 3
Y := 7
myMacro macro a
point struct
rec record a:1
hdl label near
end
ends
 count dw 0
 dw counter
 label2 nop
label3 nop
Big EQU 1
Mixed Equ 2
msg DC.B 'hi'
tbl DCB.W 4,0
word DWORD 1
macro:
endp: 
name.field dd 1
here:mov ax,bx
X=5
main endp
done align 4
_under$ db 1
$dollar db 2
1abc db 3
q?x db 4
