lab: nop
K equ 1
mac macro
