def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def a
def b
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
def tail
end
