def tabbed(): pass
