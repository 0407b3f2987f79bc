@"say ""hi"""
