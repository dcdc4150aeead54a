def before
end
x = <<NEVER
def hidden
end
