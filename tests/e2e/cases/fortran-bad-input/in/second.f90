! starts with a comment
module second
end module second
